// Level 4 played by the counting bot through the real level frame, with one
// miscount on the way.
#include "CalcColorFixture.h"
#include "RecoveredResult.h"

namespace calccolor {
namespace {

// Long enough for the result screen's blocks, marker and medal to finish.
constexpr double kResultAnimation = 8;

// A wrong red count in round 2 fails it; after Restart the bot counts the
// replay and plays on to the end.
TEST_F(CalcColorTest, AMiscountInRoundTwoIsOneMistakeAndRestartRecovers) {
    open();
    bot.miscountInRound(2);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    EXPECT_EQ(bot.roundsWon(), 1);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.finish(2));
    game.advance(kResultAnimation);

    EXPECT_EQ(bot.roundsWon(), 3);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    levels::expectRecoveredResult(game, 4, 1);
}

} // namespace
} // namespace calccolor
