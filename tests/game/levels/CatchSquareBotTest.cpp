// Level 7 played by the square-following bot through the real level frame,
// with one tap at the wrong moment on the way.
#include "CatchSquareFixture.h"
#include "Levels/CatchSquareLevel.h"
#include "RecoveredResult.h"
#include "engine/AttemptLog.h"
#include "support/bots/FrameMoves.h"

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

namespace catchsquare {
namespace {

// The attempt's seconds played run from round 1's start to the result screen:
// the round words, the countdowns and the waits for the square count, a
// stay under the pause menu does not.
TEST_F(CatchSquareTest, SecondsPlayedAreTheWholeAttemptWithoutItsPause) {
    open();
    ASSERT_TRUE(bot.start());
    const double started = game.now();
    ASSERT_TRUE(bot.playRound());
    // A long look at the pause menu in round 2.
    ASSERT_TRUE(test::waitForRoundWord(game));
    const double pausedAt = game.now();
    ASSERT_TRUE(test::pullPanelDown(game));
    game.advance(30);
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kPlayButton));
    // The round carries on once the panel has risen.
    const double paused = game.now() + DropMenu::kPanelTime - pausedAt;
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Level Complete."); }, 10));
    const double played = game.now() - started - paused;
    game.advance(8);
    const auto attempts = eng::AttemptLog::shared().all();
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_GT(played, 20) << "three rounds with their words and countdowns";
    EXPECT_NEAR(attempts[0].secondsPlayed, played, 1.5);
}

} // namespace
} // namespace catchsquare
