// Level 19 as the player sees it, rendered offscreen to look at.
#include "MatchShapeFixture.h"

namespace matchshape {
namespace {

TEST_F(MatchShapeTest, ScreenshotOfRoundThreeWithAnAnswerJudged) {
    open(3);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRoundStart());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(bot.answerOne());
    // The next figure slides in while "Correct!" shows.
    game.tap(test::GameDriver::screenCentre(
        bot.buttonLabel(bot.yesIsRight(*bot.previous(), *bot.current()) ? "YES" : "NO")));
    game.advance(0.4);
    EXPECT_EQ(resultShown(), "Correct!");
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level19-round3.png"));
}

} // namespace
} // namespace matchshape
