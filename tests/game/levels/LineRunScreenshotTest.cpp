// Level 15 as the player sees it, rendered offscreen to look at.
#include "LineRunFixture.h"

namespace linerun {
namespace {

TEST_F(LineRunTest, ScreenshotOfBothBarsRunningTowardsTheThinBands) {
    open(3);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForRun());
    game.advance(0.9);
    EXPECT_GT(bot.leadingEnd(Bar::kRed), 0);
    EXPECT_GT(bot.leadingEnd(Bar::kGreen), 0);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level15-lines.png"));
}

} // namespace
} // namespace linerun
