// Level 17 as the player sees it, rendered offscreen to look at.
#include "VGradientFixture.h"

namespace vgradient {
namespace {

TEST_F(VGradientTest, ScreenshotsOfTheRisingLineAndOfItStoppedInTheZone) {
    open(2);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRise());
    ASSERT_TRUE(game.runUntil([&] { return lineHeight() > game.windowSize().height * 0.2f; }, 10));
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level17-rising.png"));
    ASSERT_TRUE(bot.stopAt(0));
    ASSERT_TRUE(bot.waitForGreen());
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level17-stopped.png"));
}

} // namespace
} // namespace vgradient
