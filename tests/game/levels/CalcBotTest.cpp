// Whole attempts of level 10 played by the calculation bot through the real
// level frame.
#include "CalcFixture.h"
#include "HostCalls.h"

namespace calc {
namespace {

// Long enough for the result screen's blocks, marker and medal to finish.
constexpr double kResultAnimation = 8;

TEST_F(CalcTest, BotAnswersEveryBoxAndWinsFiveStarsAndTheAward) {
    open();
    ASSERT_TRUE(bot.playLevel());
    game.advance(kResultAnimation);

    EXPECT_EQ(bot.boxesAnswered(), 7 + 11 + 15);
    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 7 + 11 + 15);
    EXPECT_EQ(game.audio().effectCount("clik1.mp3"), 7 + 11 + 15);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 0);
    EXPECT_NE(game.findText("MISTAKES: 0"), nullptr);
    EXPECT_EQ(game.record().getInt("levels10-stars-count", -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(10));
    EXPECT_EQ(HostCalls::awardsCount(2), 1);
    EXPECT_EQ(game.audio().effectCount("award.mp3"), 1);
}

// A wrong digit costs nothing; a box left to fall fails the round, and after
// Restart the bot plays on to the end.
TEST_F(CalcTest, BoxLeftToFallIsOneMistakeAndRestartRecovers) {
    open();
    bot.typeWrongDigitFirst(1);
    bot.leaveToFall(3);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.playUntil([&] { return game.played("error.mp3"); }, 60));
    // The boxes before it and some after it were answered while it fell.
    const int before = bot.boxesAnswered();
    EXPECT_GE(before, 3);
    EXPECT_LT(before, 7);
    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), before);
    ASSERT_TRUE(test::waitForRoundFailed(game));

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.playUntil([&] { return test::resultShown(game); }, 400));
    game.advance(kResultAnimation);

    EXPECT_EQ(bot.boxesAnswered(), before + 7 + 11 + 15);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    EXPECT_NE(game.findText("MISTAKES: 1"), nullptr);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels10-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(10));
    EXPECT_EQ(HostCalls::awardsCount(2), 0);
}

} // namespace
} // namespace calc
