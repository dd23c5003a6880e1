// Level 2 as the player sees it, rendered offscreen to look at.
#include "ThimblesFixture.h"

namespace thimbles {
namespace {

TEST_F(ThimblesTest, ScreenshotsOfTheFlashAndOfTheShuffle) {
    open(3);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.watchFlash());
    game.advance(0.1);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level2-flash.png"));
    ASSERT_TRUE(game.runUntil([&] { return lastMusicStart() >= 0; }, 6));
    bot.followFor(2.05);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level2-shuffle.png"));
}

} // namespace
} // namespace thimbles
