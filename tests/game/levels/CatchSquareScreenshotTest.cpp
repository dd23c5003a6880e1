// Level 7 as the player sees it, rendered offscreen to look at.
#include "CatchSquareFixture.h"

namespace catchsquare {
namespace {

TEST_F(CatchSquareTest, ScreenshotsOfTheBounceAndOfTheCatch) {
    open(2);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.learn());
    // Just after a knock, with the wall still glowing.
    const int knocks = sounds("box_collide.mp3");
    ASSERT_TRUE(game.runUntil([&] { return sounds("box_collide.mp3") > knocks && bot.readyShown(); }, 4));
    game.frames(4);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level7-bounce.png"));

    ASSERT_TRUE(bot.catchIt());
    game.frames(2);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level7-caught.png"));
}

} // namespace
} // namespace catchsquare
