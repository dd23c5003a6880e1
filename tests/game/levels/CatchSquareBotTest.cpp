// Level 7 played by the square-following bot through the real level frame,
// with one tap at the wrong moment on the way.
#include "CatchSquareFixture.h"
#include "Levels/CatchSquareLevel.h"
#include "RecoveredResult.h"

namespace catchsquare {
namespace {

// Long enough for the result screen's blocks, marker and medal to finish.
constexpr double kResultAnimation = 8;

// In round 2 the bot taps as the unseen square knocks on a wall: a miss.
// After Restart it catches that round and the last.
TEST_F(CatchSquareTest, ATapAtTheWallInRoundTwoIsOneMistakeAndRestartRecovers) {
    open();
    bot.tapAtWallInRound(2);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.playRound());
    ASSERT_NE(bot.square(), nullptr);
    EXPECT_EQ(bot.square()->getColor(), CatchSquareLevel::kMissGrey);
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    EXPECT_EQ(bot.roundsWon(), 1);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.finish(2));
    game.advance(kResultAnimation);

    EXPECT_EQ(bot.roundsWon(), 3);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    levels::expectRecoveredResult(game, 7, 1);
}

} // namespace
} // namespace catchsquare
