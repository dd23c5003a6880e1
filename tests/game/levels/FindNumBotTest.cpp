// Whole attempts of level 6 played by the bot through the real level frame.
#include <string>

#include "FindNumFixture.h"
#include "HostCalls.h"

namespace findnum {
namespace {

constexpr double kResultAnimation = 8;

// Round 2 stalls at number 10 until the clock runs out; the player spends
// the one cheat to skip it. The skipped round counts its rating's seconds,
// and a skipped attempt wins five stars but no award.
TEST_F(FindNumTest, ATimedOutRoundSkippedForACheatCountsItsRatingAndWinsNoAward) {
    open();
    ASSERT_EQ(HostCalls::cheatsCount(), 1);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.waitForRoundWon(0));
    ASSERT_TRUE(game.runUntil([&] { return game.record().getBool("levels6-savePresent", false); }, 5));
    const int first = game.record().getInt("levels6-finishResult", -1);
    ASSERT_GE(first, 0);

    ASSERT_EQ(bot.waitForNumbers(), 35);
    ASSERT_TRUE(bot.findNumbers(1, 9));
    ASSERT_TRUE(test::waitForRoundFailed(game, 115));
    EXPECT_TRUE(game.played("mistake.mp3"));
    EXPECT_EQ(bot.roundsWon(), 1);

    ASSERT_TRUE(test::skipRoundForACheat(game));
    ASSERT_TRUE(bot.finish(1));
    game.advance(kResultAnimation);

    const int seconds = test::resultCaptionValue(game);
    // Round 1 and 3 take the bot a second or two each.
    EXPECT_GE(seconds, first + FindNumLevel::ratings[1][1]);
    EXPECT_LE(seconds, first + FindNumLevel::ratings[1][1] + 3);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels6-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(6));
    EXPECT_EQ(HostCalls::awardsCount(1), 0);
    EXPECT_EQ(HostCalls::cheatsCount(), 0);
}

} // namespace
} // namespace findnum
