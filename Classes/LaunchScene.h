#pragma once
// The first scene: the launch image fades in, then the main menu cross-fades
// over it.
#include "engine/Scene.h"

class LaunchScene : public eng::Layer {
  public:
    static constexpr int kImageTag = 100;

    // A new scene holding a new launch layer (an empty scene if it cannot be made).
    static eng::RefPtr<eng::Scene> scene();
    static eng::RefPtr<LaunchScene> create();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void callMainMenu(eng::Node* sender);
};
