/*
 * Gives scenes and layers the window size and a centred anchor that does not shift their position;
 * the design resolution must be set before init() runs.
 */
#include "engine/Scene.h"

#include "engine/SceneManager.h"

namespace eng {

namespace {
void fitToWindow(Node& n) {
    n.setAnchorPoint({0.5f, 0.5f});
    n.setAnchorMovesPosition(false);
    n.setContentSize(SceneManager::instance().windowSize());
}
} // namespace

RefPtr<Scene> Scene::create() {
    return makeRef<Scene>();
}
bool Scene::init() {
    fitToWindow(*this);
    return true;
}

RefPtr<Layer> Layer::create() {
    return makeRef<Layer>();
}
bool Layer::init() {
    fitToWindow(*this);
    return true;
}

} // namespace eng
