#pragma once
// The spark left where a finger touches down in the levels that watch every
// touch themselves: "universal_tap.png" drawn additively, fading out over
// 0.5 s and then taken off the stage.
//
//   TapMarker::showAt(this, touch.location, 1);
#include "engine/Sprite.h"

class TapMarker : public eng::Sprite {
  public:
    static constexpr const char* kImage = "universal_tap.png";
    static constexpr double kFadeTime = 0.5;

    static eng::RefPtr<TapMarker> create();
    // Adds a marker to `parent` at a touch location (world space) and lets
    // it fade out and go.
    static TapMarker* showAt(eng::Node* parent, eng::Vec2 worldLocation, int z = 0);

  protected:
    TapMarker() = default;
};
