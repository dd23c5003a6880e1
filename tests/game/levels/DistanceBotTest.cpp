// Whole attempts of level 13 played by the distance bot through the real
// level frame.
#include "DistanceFixture.h"
#include "HostCalls.h"
#include "Levels/RemPosLevel.h"
#include "engine/Log.h"

namespace distance {
namespace {

constexpr double kResultAnimation = 8;

// A box left to reach the line in round 2 fails it at once; Restart plays
// the round again from a total of 0, so only the totals of the three
// completed rounds make the level's score, and the award is still won.
TEST_F(DistanceTest, ABoxReachingTheLineInRoundTwoFailsItAndRestartStartsItsTotalAgain) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());
    const int first = bot.shownTotal();

    ASSERT_TRUE(bot.letBoxFall(2));
    const int lost = bot.shownTotal();
    EXPECT_GT(lost, 0);
    ASSERT_TRUE(test::waitForRoundFailed(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(game.runUntil([&] { return bot.shownTotal() == 0; }, 5));

    ASSERT_TRUE(bot.playRound());
    const int second = bot.shownTotal();
    ASSERT_TRUE(bot.playRound());
    const int third = bot.shownTotal();
    ASSERT_TRUE(game.runUntil([&] { return test::resultShown(game); }, 15));
    game.advance(kResultAnimation);

    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    EXPECT_NE(game.findText(eng::format("SCORE: %d", first + second + third)), nullptr);
    EXPECT_LT(first + second + third, DistanceLevel::totalRatings[0]);
    EXPECT_EQ(game.record().getInt("levels13-stars-count", -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(13));

    // Next leads on to level 14.
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kNextButton));
    EXPECT_TRUE(game.runUntil([&] { return game.findType<RemPosLevel>() != nullptr; }, 5));
}

} // namespace
} // namespace distance
