// Whole attempts of level 11 played by the bot through the real level frame.
#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "RemSeqFixture.h"

namespace remseq {
namespace {

constexpr double kResultAnimation = 8;

// A player who mixes up the order in round 2 spends the one cheat a new
// player has on skipping it, then wins round 3: the result screen counts no
// mistakes for the skipped round, shows five stars and gives no medal.
TEST_F(RemSeqTest, AMixUpInRoundTwoSkippedWithACheat) {
    ASSERT_EQ(HostCalls::cheatsCount(), 1);
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.waitForRoundWon(0));

    ASSERT_TRUE(bot.watchDemonstration());
    ASSERT_EQ(bot.seen().size(), 7u);
    ASSERT_TRUE(bot.answer(1, 2));
    bot.tapNumber(4);
    game.frames(2);
    EXPECT_TRUE(game.played("error.mp3"));
    ASSERT_TRUE(test::waitForRoundFailed(game));

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kSkipButton));
    ASSERT_TRUE(test::waitAtRest(game, menu().skipRoundButton()));
    game.tapNode(menu().skipRoundButton());
    game.frames(2);
    EXPECT_EQ(HostCalls::cheatsCount(), 0);

    ASSERT_TRUE(bot.finish(1));
    game.advance(kResultAnimation);
    EXPECT_EQ(bot.roundsWon(), 2);
    EXPECT_NE(game.findText("MISTAKES: 0"), nullptr);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels11-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(11));
    EXPECT_EQ(HostCalls::awardsCount(2), 0);
}

} // namespace
} // namespace remseq
