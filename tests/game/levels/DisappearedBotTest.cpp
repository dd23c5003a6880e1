// Whole attempts of level 20 played by the bot through the real level frame.
#include "DisappearedFixture.h"
#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"

namespace disappeared {
namespace {

constexpr double kResultAnimation = 8;

// A player who taps a box that came back in round 2 replays the round and
// wins the rest: one mistake, five stars, no medal, and no Next on the last
// level's result screen.
TEST_F(DisappearedTest, ATapOnTheWrongPlaceInRoundTwoThenRestart) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.waitForRoundWon(0));

    ASSERT_TRUE(reachAnswer());
    ASSERT_EQ(bot.pattern().size(), 30u);
    game.tap(test::GameDriver::screenCentre(bot.shownRedBoxes().back()));
    game.frames(2);
    EXPECT_TRUE(game.played("error.mp3"));
    ASSERT_TRUE(test::waitForRoundFailed(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));

    ASSERT_TRUE(bot.finish(2));
    game.advance(kResultAnimation);
    EXPECT_EQ(bot.roundsWon(), 3);
    EXPECT_NE(game.findText("MISTAKES: 1"), nullptr);
    EXPECT_EQ(game.record().getInt("levels20-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(20));
    EXPECT_EQ(HostCalls::awardsCount(1), 0);
    EXPECT_FALSE(test::GameDriver::isShown(menu().button(DropMenu::kNextButton)));
    EXPECT_TRUE(test::GameDriver::isShown(menu().button(DropMenu::kRestartButton)));
}

} // namespace
} // namespace disappeared
