// Level 12 as the player sees it, rendered offscreen to look at.
#include "BlinkColorFixture.h"
#include "LoggedCounts.h"

namespace blinkcolor {
namespace {

TEST_F(BlinkColorTest, ScreenshotsOfAFlashAndOfTheGreenQuestionHalfAnswered) {
    open(2);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return bot.flashing(); }, 10));
    game.frames(3);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level12-flash.png"));

    // The first flash was seen before the bot began to count: type the
    // counts the level logged.
    ASSERT_TRUE(bot.watch());
    int red = -1, green = -1;
    ASSERT_TRUE(levels::loggedCounts(game, red, green));
    bot.typeNumber(red);
    ASSERT_TRUE(game.runUntil([&] { return bot.questionShown(bot.greenQuestion()) && bot.keysIdle(); }, 5));
    // A first digit, lit in green, waiting for the second.
    bot.typeNumber(green >= 10 ? green / 10 : green);
    game.frames(3);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level12-green-question.png"));
}

} // namespace
} // namespace blinkcolor
