// Whole attempts of level 2 played by the bot through the real level frame.
#include "HostCalls.h"
#include "ThimblesFixture.h"

namespace thimbles {
namespace {

constexpr double kResultAnimation = 8;

// A player who loses the box in round 2 taps another one, replays the round
// and wins the rest: one mistake on the result screen, and no medal.
TEST_F(ThimblesTest, LosingTheBoxInRoundTwoThenRestartCostsOneMistake) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.waitForRoundWon(0));

    ASSERT_TRUE(bot.watchFlash());
    ASSERT_TRUE(bot.followShuffle());
    ASSERT_TRUE(bot.tapOther());
    game.advance(0.5);
    EXPECT_TRUE(game.played("error.mp3"));
    ASSERT_TRUE(test::waitForRoundFailed(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));

    ASSERT_TRUE(bot.finish(2));
    game.advance(kResultAnimation);
    EXPECT_EQ(bot.roundsWon(), 3);
    EXPECT_NE(game.findText("MISTAKES: 1"), nullptr);
    EXPECT_EQ(game.record().getInt("levels2-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(2));
    EXPECT_EQ(HostCalls::awardsCount(1), 0);
    EXPECT_FALSE(game.record().getBool("levels2-savePresent", true));
}

} // namespace
} // namespace thimbles
