// Level 18 as the player sees it, rendered offscreen to look at.
#include "PushBoxFixture.h"

namespace pushbox {
namespace {

TEST_F(PushBoxTest, ScreenshotsOfTheRunningBoxAndOfItPushedInTheWindow) {
    open(2);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForJumps());
    game.advance(0.4);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level18-running.png"));
    ASSERT_TRUE(bot.pushInWindow());
    ASSERT_TRUE(bot.waitForStop());
    EXPECT_TRUE(bot.boxInWindow());
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level18-pushed.png"));
}

} // namespace
} // namespace pushbox
