/*
 * Runs particle effects from small generated plists and checks their emission, lifetime, movement
 * and drawing. Each test writes its plist, runs a scene if needed for updates, and advances it
 * with steps, where 60 steps make one second. Counts and states are read from the effect,
 * positions and colours from the recorded quads. The random seed is fixed for the whole test, so
 * runs repeat.
 */
#include <cmath>
#include <functional>

#include "VisualFixture.h"
#include "engine/ParticleEffect.h"
#include "engine/Random.h"

using namespace eng;
using visualtest::VisualTest;

namespace {

// extra goes into the dict as it is, so it must be complete key and value pairs. life is in
// seconds, and count caps the living particles at 10.
std::string particlePlist(const std::string& extra, const char* life = "0.5") {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>texture</key><string>spark.png</string>
  <key>count</key><integer>10</integer>
  <key>startSize</key><real>4</real>
  <key>startColor</key><string>{1,0.5,0,1}</string>
  <key>life</key><real>)" +
           std::string(life) + "</real>\n" + extra + "</dict></plist>\n";
}

class ParticleEffectTest : public VisualTest {
  protected:
    void SetUp() override {
        VisualTest::SetUp();
        Random::fixSeed(7);
        writeImage("spark.png", 4, 4);
    }
    void TearDown() override {
        // The seed is set through static calls and outlives the fixture, so it is released here
        // for the tests that follow.
        Random::unfixSeed();
        VisualTest::TearDown();
    }
};

TEST_F(ParticleEffectTest, BurstEmitsStopsAndRemovesItself) {
    writeText("burst.plist",
              particlePlist("<key>duration</key><real>0.1</real>"
                            "<key>emissionRate</key><real>1000</real>"
                            "<key>speed</key><real>100</real><key>angleVariance</key><real>180</real>"));
    auto scene = runScene();
    auto fx = ParticleEffect::create("burst.plist");
    fx->setAutoRemoveOnFinish(true);
    scene->addChild(fx);
    // One step at 1000 a second is due about 16 particles, more than the cap.
    steps(1);
    EXPECT_EQ(fx->particleCount(), 10); // capped by count
    EXPECT_TRUE(fx->isActive());
    // Seven steps in all, about 0.117 s: past the duration but well within the particles' life.
    steps(6);
    EXPECT_FALSE(fx->isActive()); // 0.1 s of emitting
    EXPECT_GT(fx->particleCount(), 0);
    EXPECT_EQ(fx->parent(), scene.get());
    steps(30); // every particle has lived its 0.5 s
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_EQ(fx->parent(), nullptr);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(ParticleEffectTest, EmitsAtTheRateAndDrawsTintedQuads) {
    // With no duration given, the effect is still emitting when the test stops it.
    writeText("stream.plist", particlePlist("<key>emissionRate</key><real>30</real>"));
    auto scene = runScene();
    auto fx = ParticleEffect::create("stream.plist");
    fx->setColor({255, 255, 128});
    fx->setPosition(100, 100);
    scene->addChild(fx);
    steps(12); // 0.2 s at 30 a second
    EXPECT_EQ(fx->particleCount(), 6);
    EXPECT_TRUE(fx->isActive());

    auto v = drawTree(*scene).vertices();
    // Six particles of four corners.
    ASSERT_EQ(v.size(), 24u);
    EXPECT_NEAR(v[3].x - v[0].x, 4, 1e-3); // startSize, no spin
    // The midpoint of two opposite corners is the particle's centre. No speed is set, so it stays
    // at the emitter's x.
    EXPECT_NEAR((v[0].x + v[3].x) / 2, 100, 1e-3);
    // startColor times the node's colour: green is 0.5 x 255, rounded to 128, and blue stays 0
    // whatever the tint.
    EXPECT_TRUE(v[0].r == 255 && v[0].g == 128 && v[0].b == 0 && v[0].a == 255);

    fx->stopSystem();
    // 31 steps are about 0.517 s, enough for even the youngest particle to outlive its 0.5 s.
    steps(31);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_EQ(fx->parent(), scene.get()); // no auto-remove asked for
    fx->resetSystem();
    // Two steps at 30 a second make one particle.
    steps(2);
    EXPECT_TRUE(fx->isActive());
    EXPECT_EQ(fx->particleCount(), 1);
}

TEST_F(ParticleEffectTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter) {
    // The duration is shorter than one step, so at 60 a second exactly one particle is born. Its
    // life of 2 s keeps it there for the drawing.
    writeText("still.plist", particlePlist("<key>emissionRate</key><real>60</real>"
                                           "<key>duration</key><real>0.01</real>",
                                           "2"));
    struct Case {
        ParticlePositionType type;
        float expectedX; // of the one particle after the emitter moved from 100 to 300
    } cases[] = {{ParticlePositionType::Free, 100}, {ParticlePositionType::Grouped, 300}};
    for (const Case& c : cases) {
        auto scene = runScene();
        auto fx = ParticleEffect::create("still.plist");
        fx->setPositionType(c.type);
        fx->setPosition(100, 50);
        scene->addChild(fx);
        steps(2);
        ASSERT_EQ(fx->particleCount(), 1);
        // Moved after the birth and drawn without another step: a free particle stays where it was
        // born, a grouped one moves along.
        fx->setPosition(300, 50);
        auto v = drawTree(*scene).vertices();
        ASSERT_EQ(v.size(), 4u);
        EXPECT_NEAR((v[0].x + v[3].x) / 2, c.expectedX, 1e-3);
        // Clears the running scene before the next case starts its own.
        SceneManager::instance().reset();
    }
}

TEST_F(ParticleEffectTest, GravityPullsParticles) {
    writeText("fall.plist",
              particlePlist("<key>emissionRate</key><real>60</real><key>duration</key><real>0.01</real>"
                            "<key>gravityY</key><real>-100</real>",
                            "2"));
    auto scene = runScene();
    auto fx = ParticleEffect::create("fall.plist");
    scene->addChild(fx);
    // The first step emits the particle and the other 60 let it fall for one second: 100 / 2 = 50
    // down from y 0. The tolerance of 3 allows for moving in steps.
    steps(61);
    ASSERT_EQ(fx->particleCount(), 1);
    auto v = drawTree(*scene).vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR((v[0].y + v[3].y) / 2, -50, 3); // half g t squared after one second
}

TEST_F(ParticleEffectTest, MissingFileGivesAnIdleEffect) {
    auto scene = runScene();
    auto fx = ParticleEffect::create("nothing.plist");
    ASSERT_TRUE(fx);
    scene->addChild(fx);
    // Updating an effect that has no data must emit nothing and add no further log lines.
    steps(5);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isActive());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("nothing.plist"), std::string::npos);
}

} // namespace
