// Level 4 as the player sees it, rendered offscreen to look at.
#include "CalcColorFixture.h"

namespace calccolor {
namespace {

// Takes two pictures of a round 3 attempt, one during the fall and one at the green question.
// Nothing is compared with a stored image; the test fails only if a moment is not reached or a
// picture is not saved.
TEST_F(CalcColorTest, ScreenshotsOfTheBoxesFallingAndOfTheGreenQuestion) {
    open(3);
    ASSERT_TRUE(test::startFromPanel(game));
    // Several boxes of both colours in sight.
    ASSERT_TRUE(game.runUntil(
        [&] {
            int green = 0, red = 0;
            for (const eng::Node* box : bot.boxesInSight()) {
                const float y = test::GameDriver::screenCentre(box).y;
                // The margin leaves out boxes near the top and bottom edges.
                if (y > 60 && y < game.windowSize().height - 60)
                    ++(box->getColor() == eng::Color3(0, 200, 0) ? green : red);
            }
            return green >= 2 && red >= 2;
        },
        30));
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level4-falling.png"));

    ASSERT_TRUE(bot.watch());
    bot.typeNumber(bot.redSeen());
    ASSERT_TRUE(game.runUntil([&] { return bot.questionShown(bot.greenQuestion()) && bot.keysIdle(); }, 5));
    // For 12 only the 1 is typed, so the picture shows a count half typed.
    if (bot.greenSeen() >= 10) {
        bot.typeNumber(bot.greenSeen() / 10);
        game.frames(3);
    }
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level4-green-question.png"));
}

} // namespace
} // namespace calccolor
