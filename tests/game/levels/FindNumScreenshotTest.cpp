// Level 6 as the player sees it, rendered offscreen to look at.
#include "FindNumFixture.h"

namespace findnum {
namespace {

TEST_F(FindNumTest, ScreenshotOfRoundThreeWithTenNumbersFound) {
    open(3);
    ASSERT_TRUE(bot.start());
    ASSERT_EQ(bot.waitForNumbers(), 50);
    ASSERT_TRUE(bot.findNumbers(1, 10));
    game.advance(0.45);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level6-round3.png"));
}

} // namespace
} // namespace findnum
