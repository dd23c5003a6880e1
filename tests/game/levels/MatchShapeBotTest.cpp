// Whole attempts of level 19 played by the bot through the real level frame.
#include "HostCalls.h"
#include "MatchShapeFixture.h"

namespace matchshape {
namespace {

constexpr double kResultAnimation = 8;

// In round 2 the bot answers every figure wrongly; the score stays at
// nothing, the clock runs out and the round fails. The player spends the
// one cheat to skip it: the round counts its rating's score, and a skipped
// attempt wins five stars but no award.
TEST_F(MatchShapeTest, AFailedRoundSkippedForACheatCountsItsRatingAndWinsNoAward) {
    open();
    ASSERT_EQ(HostCalls::cheatsCount(), 1);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(game.runUntil([&] { return game.record().getBool("levels19-savePresent", false); }, 5));
    const int first = game.record().getInt("levels19-finishResult", -1);
    EXPECT_GE(first, MatchShapeLevel::timeRating[0][0]);

    ASSERT_TRUE(bot.waitForRoundStart());
    EXPECT_GT(bot.answerUntilTimeUp(true), 20);
    EXPECT_EQ(scoreShown(), 0);
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_TRUE(game.played("mistake.mp3"));

    ASSERT_TRUE(test::skipRoundForACheat(game));
    ASSERT_TRUE(bot.playRound());
    const int third = scoreShown();
    EXPECT_GE(third, MatchShapeLevel::timeRating[2][0]);
    ASSERT_TRUE(game.runUntil([&] { return test::resultShown(game); }, 15));
    game.advance(kResultAnimation);

    EXPECT_EQ(test::resultCaptionValue(game), first + MatchShapeLevel::timeRating[1][1] + third);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels19-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(19));
    EXPECT_EQ(HostCalls::awardsCount(2), 0);
    EXPECT_EQ(HostCalls::cheatsCount(), 0);
}

} // namespace
} // namespace matchshape
