#pragma once
// The burst of red bits where a red box is destroyed (a box that reached the
// line, a box that fell past the platform). It plays once and takes itself
// off the stage; its bits stay where they were thrown while the parent moves.
//
//   BoxExplosion::explode(this, Vec2(box->getPosition().x, bottomEdge), 1.5f);
#include "engine/ParticleEffect.h"

class BoxExplosion {
  public:
    static constexpr const char* kParticleFile = "box_explode_red3.plist";

    BoxExplosion() = delete;

    // Adds the burst to `parent` at `location` (the parent's space).
    static eng::ParticleEffect* explode(eng::Node* parent, eng::Vec2 location, float scale, int z = 0);
};
