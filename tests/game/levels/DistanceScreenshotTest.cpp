// Level 13 as the player sees it, rendered offscreen to look at.
#include "DistanceFixture.h"

namespace distance {
namespace {

TEST_F(DistanceTest, ScreenshotOfABoxStoppedAboveTheLine) {
    open(3);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.stopAbove(0));
    ASSERT_TRUE(bot.stopAbove(12));
    // The next box is on its way down.
    game.advance(0.3);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level13-distance.png"));
}

} // namespace
} // namespace distance
