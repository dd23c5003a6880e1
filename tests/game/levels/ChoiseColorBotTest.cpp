// Whole attempts of level 8 played by the bot through the real level frame.

#include "ChoiseColorFixture.h"
#include "HostCalls.h"

namespace choisecolor {
namespace {

constexpr double kResultAnimation = 8;

// In round 2 the bot taps the wrong box every time, the clock runs out
// short of the target and the round fails; Restart plays it again. The
// result counts the right answers of the rounds won, nothing of the
// failed attempt.
TEST_F(ChoiseColorTest, AFailedRoundRestartedCountsOnlyTheReplaysAnswers) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());

    ASSERT_TRUE(bot.waitForFirstTurn());
    EXPECT_GT(bot.answerUntilTimeUp(true), 30);
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(bot.countsAtTimeUp().back(), 0);
    EXPECT_EQ(bot.roundsWon(), 1);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.finish(2));
    game.advance(kResultAnimation);

    const std::vector<int>& counts = bot.countsAtTimeUp();
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_GE(counts[0], 15);
    EXPECT_GE(counts[2], 30);
    EXPECT_GE(counts[3], 60);
    EXPECT_EQ(test::resultCaptionValue(game), counts[0] + counts[2] + counts[3]);
    EXPECT_EQ(game.record().getInt("levels8-stars-count", -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(8));
    EXPECT_EQ(HostCalls::awardsCount(2), 1);
}

} // namespace
} // namespace choisecolor
