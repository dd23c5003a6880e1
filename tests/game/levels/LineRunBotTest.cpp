// Whole attempts of level 15 played by the line bot through the real level
// frame.
#include "HostCalls.h"
#include "LineRunFixture.h"

namespace linerun {
namespace {

constexpr double kResultAnimation = 8;

// In round 2 the red bar is stopped short of its band; Restart plays the
// round again and the bot finishes the level with one mistake.
TEST_F(LineRunTest, ARedBarStoppedShortInRoundTwoIsOneMistakeAndRestartRecovers) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());

    ASSERT_TRUE(bot.waitForRun(15));
    EXPECT_FALSE(bot.stopBoth(-bandHalf(Bar::kRed) - 40, 0));
    EXPECT_LT(bot.stoppedAt(Bar::kRed), bot.bandNear(Bar::kRed));
    ASSERT_TRUE(test::waitForRoundFailed(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.finish(2));
    game.advance(kResultAnimation);

    EXPECT_EQ(bot.roundsWon(), 3);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    EXPECT_NE(game.findText("MISTAKES: 1"), nullptr);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels15-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(15));
    EXPECT_EQ(HostCalls::awardsCount(3), 0);
}

} // namespace
} // namespace linerun
