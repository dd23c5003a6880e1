// Whole attempts of level 9 played by the tower bot through the real level
// frame and its clock.
#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "Levels/CalcLevel.h"
#include "TowerFixture.h"
#include "engine/Log.h"

namespace tower {
namespace {

constexpr double kResultAnimation = 8;
constexpr eng::Color3 kGreen{0, 200, 0};

TEST_F(TowerTest, BotStacksEveryBlockAndTheLevelScoresTheThreeTowers) {
    open();
    ASSERT_TRUE(bot.start());
    int total = 0;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(bot.playRound());
        const int score = bot.shownScore();
        EXPECT_GE(score, TowerLevel::timeRating[round - 1][0]);
        // Every drop kept its whole row.
        EXPECT_EQ(score % TowerLevel::stepIncrease[round - 1], 0);
        const eng::Node* label = game.findText(eng::format("%d", score));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getColor(), kGreen);
        total += score;
    }
    ASSERT_TRUE(game.runUntil([&] { return test::resultShown(game); }, 15));
    game.advance(kResultAnimation);

    EXPECT_EQ(game.audio().effectCount("error.mp3"), 0);
    EXPECT_GT(total, TowerLevel::totalRatings[0]);
    EXPECT_NE(game.findText(eng::format("SCORE: %d", total)), nullptr);
    EXPECT_EQ(game.record().getInt("levels9-stars-count", -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(9));

    // Next leads on to level 10.
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kNextButton));
    EXPECT_TRUE(game.runUntil([&] { return game.findType<CalcLevel>() != nullptr; }, 5));
}

// Round 2 built of nothing but misses runs out of time; the player spends
// the cheat a new player has on skipping it, which credits the round its
// skip rating and leads to round 3.
TEST_F(TowerTest, MissingEveryRowOfRoundTwoTimesOutAndASkipLeadsOn) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());
    const int first = bot.shownScore();

    ASSERT_TRUE(bot.missUntilTimeOut());
    EXPECT_EQ(bot.shownScore(), 0);
    EXPECT_GT(bot.drops(), 0);
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(HostCalls::cheatsCount(), 1);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kSkipButton));
    ASSERT_TRUE(test::waitAtRest(game, menu().skipRoundButton()));
    game.tapNode(menu().skipRoundButton());
    ASSERT_TRUE(bot.playRound());
    const int third = bot.shownScore();
    ASSERT_TRUE(game.runUntil([&] { return test::resultShown(game); }, 15));
    game.advance(kResultAnimation);

    EXPECT_EQ(HostCalls::cheatsCount(), 0);
    EXPECT_NE(game.findText(eng::format("SCORE: %d", first + TowerLevel::timeRating[1][1] + third)), nullptr);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels9-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(9));
    EXPECT_EQ(HostCalls::awardsCount(1), 0);
}

} // namespace
} // namespace tower
