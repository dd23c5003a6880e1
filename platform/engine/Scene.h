#pragma once
// Scene: the root of what is on screen. Layer: a full-window node that game
// screens derive from. Both are placed by their lower-left corner and sized
// to the window.
#include "engine/Node.h"

namespace eng {

class Scene : public Node {
  public:
    static RefPtr<Scene> create();
    // A new scene holding one layer made by L::create(); the scene stays
    // empty when that fails. What a screen's scene() hands out.
    template <class L> static RefPtr<Scene> createWith() {
        RefPtr<Scene> scene = create();
        if (auto layer = L::create())
            scene->addChild(layer);
        return scene;
    }
    bool init() override;
};

class Layer : public Node {
  public:
    static RefPtr<Layer> create();
    bool init() override;
};

} // namespace eng
