// Whole attempts of level 1 played by its bot through the real level frame.
#include "HostCalls.h"
#include "RemPathFixture.h"

namespace rempath {
namespace {

// Long enough for the result screen's blocks, marker and medal to finish.
constexpr double kResultAnimation = 9;

TEST_F(RemPathTest, BotWinsAllRoundsWithFiveStarsAndTheMemoryAward) {
    open();
    ASSERT_TRUE(bot.playLevel());
    game.advance(kResultAnimation);

    EXPECT_EQ(game.record().getInt("levels1-stars-count", -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(1));
    EXPECT_EQ(HostCalls::awardsCount(2), 1);
    EXPECT_EQ(game.audio().effectCount("award.mp3"), 1);
    EXPECT_TRUE(test::GameDriver::isShown(game.findText("MISTAKES: 0")));
    EXPECT_FALSE(game.played("error.mp3"));
    // Level 2 opens.
    EXPECT_EQ(HostCalls::getLevelsCount(), 2);
}

TEST_F(RemPathTest, AMistakeInRoundTwoReplaysTheSamePathAndCostsTheAward) {
    open();
    ASSERT_TRUE(bot.startWithTriangle());
    ASSERT_TRUE(bot.playRound());

    ASSERT_TRUE(bot.watchDemonstration());
    const std::vector<eng::Vec2> path = cells();
    ASSERT_EQ(path.size(), 15u);
    game.frames(1);
    // Halfway along, the finger strays onto a cell the path does not use.
    int at = 3;
    eng::Vec2 off;
    while (!freeNeighbour(path[static_cast<size_t>(at)], off)) {
        ++at;
        ASSERT_LT(at + 1, static_cast<int>(path.size())) << "no cell of the path has a free neighbour";
    }
    bot.slide(0, at, 4, false);
    game.move(path[static_cast<size_t>(at)] + (off - path[static_cast<size_t>(at)]) * 0.9f);
    game.release(off);
    ASSERT_TRUE(failedAt(markFor(off)));
    EXPECT_TRUE(game.played("error.mp3"));
    // The trail shown so far stays up until the replay begins.
    EXPECT_FALSE(bot.shownDots().empty());

    ASSERT_TRUE(pressButton(DropMenu::kRestartButton));
    ASSERT_TRUE(bot.watchDemonstration());
    EXPECT_EQ(cells(), path) << "the replay shows the same path";
    game.frames(1);
    bot.slide();
    ASSERT_TRUE(bot.waitRoundWon());

    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(game.runUntil([&] { return bot.resultShown(); }, 15));
    game.advance(kResultAnimation);
    EXPECT_TRUE(test::GameDriver::isShown(game.findText("MISTAKES: 1")));
    EXPECT_TRUE(test::GameDriver::isShown(game.findText("Outstanding! Great result!")));
    EXPECT_EQ(game.record().getInt("levels1-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(1));
    EXPECT_EQ(game.audio().effectCount("award.mp3"), 0);
    EXPECT_EQ(HostCalls::getLevelsCount(), 2);
}

// Pictures of the level to look at: the answer phase, a mistake, the demonstration.
TEST_F(RemPathTest, Screenshots) {
    openAndWatch();
    // The finger halfway along the path, the trail coming back behind it.
    bot.slide(0, 6, 4, false);
    game.advance(0.6);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level1-answer.png"));
    eng::Vec2 off;
    ASSERT_TRUE(freeNeighbour(cells()[6], off) || freeNeighbour(cells()[5], off));
    game.move(off);
    game.release(off);
    game.advance(0.6);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level1-mistake.png"));
    ASSERT_TRUE(pressButton(DropMenu::kRestartButton));
    // The replay: the trail half drawn, the end box still grey.
    ASSERT_TRUE(game.runUntil([&] { return bot.shownDots().empty(); }, 5));
    ASSERT_TRUE(game.runUntil([&] { return bot.shownDots().size() >= 14; }, 10));
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level1-demonstration.png"));
}

} // namespace
} // namespace rempath
