#pragma once
// Fixtures for the engine core: a clean scene manager around every test, and
// a stage (a running scene) advanced in exact 1/60 s frames.
#include "engine/Node.h"
#include "engine/RenderDevice.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace coretest {

constexpr double kFrame = 1.0 / 60.0;

// A screen that draws nothing and counts the frames begun.
class NullDevice : public eng::RenderDevice {
  public:
    int framesBegun = 0;
    int createTexture(int, int, const uint8_t*) override { return 1; }
    void destroyTexture(int) override {}
    int width() const override { return 1136; }
    int height() const override { return 640; }
    void beginFrame(eng::Color4) override { ++framesBegun; }
    void setClip(const eng::Rect*) override {}
    void drawTriangles(int, eng::BlendFunc, const eng::Vertex*, int, const int*, int) override {}
    void endFrame() override {}
    bool capture(std::vector<uint8_t>&, int&, int&) override { return false; }
};

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::SceneManager::instance().reset(); }
    void TearDown() override { eng::SceneManager::instance().reset(); }

    static eng::SceneManager& manager() { return eng::SceneManager::instance(); }

    // Frames are numbered from 1; call-backs read `frame` to say when they ran.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            manager().step(kFrame);
        }
    }

    int frame = 0;
};

class StageTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        manager().setFrameSize(1136, 640);
        stage = eng::Scene::create();
        manager().runScene(stage);
    }
    void TearDown() override {
        CoreTest::TearDown();
        stage = nullptr;
    }

    eng::RefPtr<eng::Node> addNode(eng::Node* parent = nullptr) {
        auto n = eng::Node::create();
        (parent ? parent : stage.get())->addChild(n);
        return n;
    }

    eng::RefPtr<eng::Scene> stage;
};

} // namespace coretest
