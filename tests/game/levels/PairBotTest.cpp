// Whole attempts of level 3 played by its bot through the real level frame.
#include "HostCalls.h"
#include "PairFixture.h"
#include "engine/Log.h"

namespace pairs {
namespace {

constexpr double kResultAnimation = 9;
constexpr int kRoundTimes[3] = {25, 50, 85};

TEST_F(PairTest, BotClearsEveryBoardInsideTheTopRating) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    int seconds = 0;
    for (int round = 0; round < 3; ++round) {
        int left = -1;
        ASSERT_TRUE(bot.playRound(&left)) << "round " << round + 1;
        seconds += kRoundTimes[round] - left;
    }
    ASSERT_TRUE(game.runUntil([&] { return bot.resultShown(); }, 15));
    game.advance(kResultAnimation);

    EXPECT_LT(seconds, 120);
    EXPECT_TRUE(test::GameDriver::isShown(game.findText(eng::format("TIME: %d sec.", seconds))));
    EXPECT_EQ(game.record().getInt("levels3-stars-count", -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(3));
    EXPECT_EQ(HostCalls::awardsCount(2), 1);
    EXPECT_EQ(game.audio().effectCount("award.mp3"), 1);
    // Level 4 opens.
    EXPECT_EQ(HostCalls::getLevelsCount(), 4);
}

TEST_F(PairTest, ATimeOutInRoundTwoCountsOnlyTheReplaysTime) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    int left = -1;
    ASSERT_TRUE(bot.playRound(&left));
    int seconds = kRoundTimes[0] - left;

    // Round 2: the player finds a single pair and lets the clock run out.
    ASSERT_TRUE(bot.waitForBoard());
    ASSERT_TRUE(bot.clearBoard(bot.tries() + 3));
    ASSERT_TRUE(game.runUntil([&] { return resultWord() == "TIME OUT!"; }, 50));
    ASSERT_TRUE(pressButton(DropMenu::kRestartButton));
    ASSERT_TRUE(game.runUntil([&] { return bot.boardCovered(); }, 5));
    ASSERT_TRUE(bot.playRound(&left));
    seconds += kRoundTimes[1] - left;
    ASSERT_TRUE(bot.playRound(&left));
    seconds += kRoundTimes[2] - left;

    ASSERT_TRUE(game.runUntil([&] { return bot.resultShown(); }, 15));
    game.advance(kResultAnimation);
    EXPECT_TRUE(test::GameDriver::isShown(game.findText(eng::format("TIME: %d sec.", seconds))));
    // A wrong pair or a time-out is no mistake: the time alone rates the level.
    EXPECT_EQ(game.record().getInt("levels3-stars-count", -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(3));
}

// A picture of level 3 to look at: round 3's board with tiles turned and a pair leaving.
TEST_F(PairTest, Screenshot) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.waitForBoard());
    ASSERT_TRUE(bot.clearBoard(bot.tries() + 5));
    const auto [c, d] = twoTiles(true);
    ASSERT_TRUE(bot.turn(c));
    ASSERT_TRUE(bot.turn(d));
    game.advance(0.5);
    const auto [a, b] = twoTiles(false);
    ASSERT_TRUE(bot.turn(a));
    ASSERT_TRUE(bot.turn(b));
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level3-board.png"));
}

} // namespace
} // namespace pairs
