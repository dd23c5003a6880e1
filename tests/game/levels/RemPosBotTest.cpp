// Whole attempts of level 14 played by the bot through the real level frame.
#include <algorithm>

#include "HostCalls.h"
#include "RemPosFixture.h"

namespace rempos {
namespace {

// Long enough for the result screen's blocks, marker and medal to finish.
constexpr double kResultAnimation = 8;

TEST_F(RemPosTest, BotWinsAllRoundsWithoutMistakesAndTheMemoryAwardCountsOnce) {
    open();
    ASSERT_TRUE(bot.playLevel());
    game.advance(kResultAnimation);

    EXPECT_EQ(game.record().getInt("levels14-stars-count", -1), 5);
    EXPECT_FALSE(game.record().getBool("levels14-savePresent", true));
    EXPECT_TRUE(HostCalls::awardSavedForLevel(14));
    EXPECT_EQ(HostCalls::awardsCount(2), 1);
    EXPECT_EQ(game.audio().effectCount("award.mp3"), 1);
    EXPECT_NE(game.findText("MISTAKES: 0"), nullptr);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 0);
    // Every box of every round was tapped exactly once.
    EXPECT_EQ(blockLogs(), 7 + 9 + 10);
    EXPECT_EQ(game.audio().effectCount("red_dot.mp3"), 7 + 9 + 10);

    // Winning again shows the medal again but adds no second award.
    ASSERT_TRUE(pressButton(DropMenu::kRestartButton));
    ASSERT_TRUE(game.runUntil([&] { return !bot.resultShown(); }, 5));
    for (int round = 1; round <= 3; ++round)
        ASSERT_TRUE(bot.playRound()) << "round " << round;
    ASSERT_TRUE(game.runUntil([&] { return bot.resultShown(); }, 15));
    game.advance(kResultAnimation);
    EXPECT_EQ(game.audio().effectCount("award.mp3"), 2);
    EXPECT_EQ(HostCalls::awardsCount(2), 1);
    EXPECT_EQ(game.record().getInt("levels14-stars-count", -1), 5);
}

TEST_F(RemPosTest, WrongTapInRoundTwoThenRestartCostsOneMistake) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    ASSERT_TRUE(bot.playRound());

    ASSERT_TRUE(bot.watchDemonstration());
    ASSERT_EQ(bot.order().size(), 9u);
    const std::vector<eng::Vec2> places = bot.orderPlaces();
    ASSERT_TRUE(bot.waitForGo());
    game.advance(1); // well inside the running round
    eng::Node* wrong = bot.order()[2];
    bot.tapBox(wrong);
    game.advance(0.6);

    EXPECT_TRUE(game.logged("Block 2 pressed."));
    EXPECT_TRUE(game.played("error.mp3"));
    EXPECT_EQ(wrong->getColor(), eng::Color3(96, 96, 96));
    // The cross lies over exactly that box.
    const eng::Vec2 at = test::GameDriver::screenCentre(wrong);
    auto marks = game.findAll([&](eng::Node* n) {
        return n != wrong && dynamic_cast<eng::Sprite*>(n) && test::GameDriver::isShown(n) &&
               n->getOpacity() == 255 && n->getContentSize().width < 200 &&
               (test::GameDriver::screenCentre(n) - at).length() < 0.5f;
    });
    EXPECT_EQ(marks.size(), 1u);
    // Every box is locked now: the expected one no longer answers.
    const int before = blockLogs();
    bot.tapBox(bot.order()[0]);
    game.frames(2);
    EXPECT_EQ(blockLogs(), before);
    EXPECT_FALSE(test::RemPosBot::isGreen(bot.order()[0]));

    ASSERT_TRUE(pressButton(DropMenu::kRestartButton));
    // The replay shows the same places in the same order.
    ASSERT_TRUE(bot.watchDemonstration());
    EXPECT_EQ(bot.orderPlaces(), places);
    ASSERT_TRUE(bot.waitForGo());
    ASSERT_TRUE(bot.answer());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(game.runUntil([&] { return bot.resultShown(); }, 15));
    game.advance(kResultAnimation);

    EXPECT_NE(game.findText("MISTAKES: 1"), nullptr);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels14-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(14));
    EXPECT_EQ(HostCalls::awardsCount(2), 0);
}

} // namespace
} // namespace rempos
