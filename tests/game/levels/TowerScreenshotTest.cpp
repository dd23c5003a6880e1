// Level 9 as the player sees it, rendered offscreen to look at.
#include "TowerFixture.h"

namespace tower {
namespace {

TEST_F(TowerTest, ScreenshotOfATowerInRoundThree) {
    open(3);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.stackUntil([&] { return bot.drops() == 6; }));
    // A row that loses a block, then the next row sweeping.
    ASSERT_TRUE(bot.waitForSweep());
    ASSERT_TRUE(bot.dropAt(kBlock * 1.5f));
    game.advance(0.4);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level9-tower.png"));
}

} // namespace
} // namespace tower
