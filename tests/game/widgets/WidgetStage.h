#pragma once
// The stage the widget tests play on: the game is not booted, our own scene
// with one full-window layer runs, and one frame has been stepped, so
// widgets added now are on stage and take touches.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "support/GameDriver.h"

namespace widgettest {

class WidgetStage : public ::testing::Test {
  protected:
    WidgetStage() {
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        eng::SceneManager::instance().runScene(scene);
        game.frames(1);
    }

    test::GameDriver game{{.boot = false}};
    eng::RefPtr<eng::Scene> scene;
    eng::RefPtr<eng::Layer> layer;
};

} // namespace widgettest
