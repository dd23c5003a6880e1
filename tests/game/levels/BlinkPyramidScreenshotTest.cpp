// Level 16 as the player sees it, rendered offscreen to look at.
#include "BlinkPyramidFixture.h"

namespace blinkpyramid {
namespace {

TEST_F(BlinkPyramidTest, ScreenshotOfTheFiveBarStackWithTheFourthBarRed) {
    open(3);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForStack());
    ASSERT_TRUE(bot.catchNext());
    ASSERT_TRUE(bot.catchNext());
    ASSERT_TRUE(bot.waitForRed());
    // The fourth bar is red in its blink; the top one waits faint.
    EXPECT_EQ(bot.bars().size(), 5u);
    EXPECT_TRUE(test::BlinkPyramidBot::isFaintGrey(bot.bars().back()));
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level16-blink.png"));
}

} // namespace
} // namespace blinkpyramid
