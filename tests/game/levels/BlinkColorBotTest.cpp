// Level 12 played by the flash-counting bot through the real level frame,
// with one miscount on the way that a cheat skips.
#include "BlinkColorFixture.h"
#include "HostCalls.h"
#include "RecoveredResult.h"

namespace blinkcolor {
namespace {

// Long enough for the result screen's blocks, marker and medal to finish.
constexpr double kResultAnimation = 8;

TEST_F(BlinkColorTest, AMiscountInRoundTwoSkippedForACheatLeavesNoMistakeAndNoAward) {
    open();
    ASSERT_EQ(HostCalls::cheatsCount(), 1);
    bot.miscountInRound(2);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kSkipButton));
    ASSERT_TRUE(test::waitAtRest(game, menu().skipRoundButton()));
    game.tapNode(menu().skipRoundButton());
    ASSERT_TRUE(game.runUntil(
        [&] {
            const eng::Node* title = game.findText("LEVEL 12 : ROUND 3");
            return title && test::GameDriver::isShown(title);
        },
        5));
    ASSERT_TRUE(bot.finish(1));
    game.advance(kResultAnimation);

    EXPECT_EQ(bot.roundsWon(), 2);
    EXPECT_EQ(HostCalls::cheatsCount(), 0);
    levels::expectRecoveredResult(game, 12, 0);
}

} // namespace
} // namespace blinkcolor
