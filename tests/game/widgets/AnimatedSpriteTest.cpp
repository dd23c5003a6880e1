// AnimatedSprite stepping in 1/60 s frames. At 0.033 s a frame, each
// picture stays two engine frames (1/60 is not yet past 0.033, 2/60 is).
#include <gtest/gtest.h>

#include <string>

#include "General/AnimatedSprite.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "support/GameDriver.h"

#include "WidgetStage.h"

namespace {

// Drives a sprite frame by frame and checks which picture shows, when it hides and how it repeats.
// Pictures come from the sprite frame cache by numbered name, counting from 0, so the fixture
// loads the sheets before a test builds its frame list. A sprite is then put on the scene,
// configured and started, and the game is stepped by exact frame counts. At two engine frames a
// picture, those counts follow directly from the number of pictures.
AnimatedSprite::FrameArray framesOf(const char* pattern, int count) {
    AnimatedSprite::FrameArray frames;
    for (int i = 0; i < count; ++i)
        frames.add(eng::SpriteFrameCache::instance().frame(eng::format(pattern, i)));
    return frames;
}

class AnimatedSpriteTest : public widgettest::WidgetStage {
  protected:
    AnimatedSpriteTest() {
        auto& cache = eng::SpriteFrameCache::instance();
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(cache.addSheet("go_big.plist"));
        EXPECT_TRUE(cache.addSheet("end_level_atlas.plist"));
    }
    // The returned reference keeps the sprite alive even after a test takes it off the scene.
    eng::RefPtr<AnimatedSprite> add(const char* pattern, int count) {
        auto s = AnimatedSprite::createWithFrames(framesOf(pattern, count), 0.033f);
        s->setPosition(568, 320);
        scene->addChild(s);
        return s;
    }
    static std::string shown(const AnimatedSprite& s) { return s.frame() ? s.frame()->name : ""; }
};

TEST_F(AnimatedSpriteTest, CountdownDurationAndDefaults) {
    auto countdown = add("321go_%03d.png", 62);
    // 62 pictures * 0.033 s = 2.046 s.
    EXPECT_FLOAT_EQ(countdown->getDuration(), 2.046f);
    // A new sprite stays hidden until startAnimation is called.
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_TRUE(countdown->getHideOnFinish());
    EXPECT_EQ(countdown->getLoops(), 1);
    EXPECT_EQ(shown(*countdown), "321go_000.png");
    EXPECT_EQ(countdown->getSizeOfFrame(0), eng::Size(220, 220));
}

TEST_F(AnimatedSpriteTest, CountdownHidesWhenItEnds) {
    auto countdown = add("321go_%03d.png", 62);
    countdown->startAnimation();
    game.frames(2);
    EXPECT_EQ(shown(*countdown), "321go_001.png");
    // This makes 123 frames in all. Picture 61 came in at frame 122 and ends at 124, so one more
    // frame hides the sprite.
    game.frames(121); // picture k appears at frame 2k
    EXPECT_EQ(shown(*countdown), "321go_061.png");
    EXPECT_TRUE(countdown->isVisible());
    game.frames(1);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_FALSE(countdown->getAnimated());
}

TEST_F(AnimatedSpriteTest, WithoutHidingItHoldsItsLastFrame) {
    auto flip = add("321go_%03d.png", 12);
    flip->setHideOnFinish(false);
    flip->startAnimation();
    game.advance(2);
    EXPECT_TRUE(flip->isVisible());
    EXPECT_FALSE(flip->getAnimated());
    EXPECT_EQ(shown(*flip), "321go_011.png");
}

TEST_F(AnimatedSpriteTest, FurtherRunsPastTheEndKeepTheLastPicture) {
    auto flip = add("321go_%03d.png", 3);
    flip->setLoops(3);
    flip->startAnimation();
    // Three pictures of two frames each. No return to the first picture is set, so each later run
    // only holds the last one for two frames, and the third run ends at frame 10.
    game.frames(6); // the first run ends
    EXPECT_EQ(flip->getLoopsDone(), 1);
    game.frames(2);
    EXPECT_EQ(flip->getLoopsDone(), 2);
    EXPECT_TRUE(flip->isVisible());
    EXPECT_EQ(shown(*flip), "321go_002.png");
    game.frames(2);
    EXPECT_FALSE(flip->isVisible());
}

TEST_F(AnimatedSpriteTest, GlowRepeatsEveryFourSeconds) {
    auto glow = add("aglow_%03d.png", 14);
    // A negative count repeats without end.
    glow->setLoops(-1);
    glow->setAnimationDelay(4.0f);
    glow->setRestoreFirstSprite(true);
    glow->startAnimation();
    // Counts the frames until visibility changes. The limit of 1000 makes a stuck sprite fail the
    // test instead of hanging it.
    auto framesWhile = [&](bool visible) {
        int n = 0;
        while (glow->isVisible() == visible && n < 1000) {
            game.frames(1);
            ++n;
        }
        return n;
    };
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        // One run of 14 pictures (the restart frame itself already counts).
        int shownFor = framesWhile(true);
        EXPECT_GE(shownFor, 27);
        EXPECT_LE(shownFor, 28);
        // The sprite goes back to its first picture as it hides, so the next run does not open on
        // the last one.
        EXPECT_EQ(glow->getCurrentFrame(), 0);
        EXPECT_EQ(shown(*glow), "aglow_000.png");
        // The delay of 4 s at 60 frames a second.
        EXPECT_EQ(framesWhile(false), 240);
    }
}

TEST_F(AnimatedSpriteTest, StepsOnlyOnStage) {
    auto s = add("321go_%03d.png", 62);
    s->startAnimation();
    s->removeFromParent(false);
    // On the scene, ten frames would have reached picture 5.
    game.frames(10);
    EXPECT_EQ(s->getCurrentFrame(), 0);
    // Stepping resumes without another startAnimation, so leaving the scene pauses the run and
    // does not end it.
    scene->addChild(s);
    game.frames(2);
    EXPECT_EQ(s->getCurrentFrame(), 1);
}

TEST_F(AnimatedSpriteTest, ElementThatIsNoFrameIsLoggedAndSkipped) {
    auto frames = framesOf("aglow_%03d.png", 2);
    // The list is now picture 0, a plain node, picture 1.
    frames.insert(1, eng::RefPtr<eng::Ref>(eng::Node::create()));
    auto s = AnimatedSprite::createWithFrames(frames, 0.033f);
    ASSERT_TRUE(s);
    EXPECT_TRUE(game.logged("element type is wrong!"));
    scene->addChild(s);
    s->startAnimation();
    game.frames(2);
    // The wrong element still takes its two frames, during which picture 0 stays up; picture 1
    // therefore arrives at frame 4, not 2.
    EXPECT_EQ(shown(*s), "aglow_000.png");
    game.frames(2);
    EXPECT_EQ(shown(*s), "aglow_001.png");
}

} // namespace
