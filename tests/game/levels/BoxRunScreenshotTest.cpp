// Level 5 as the player sees it, rendered offscreen to look at.
#include "BoxRunFixture.h"

namespace boxrun {
namespace {

TEST_F(BoxRunTest, ScreenshotAtTheMomentOfLanding) {
    open(2);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForFlight());
    ASSERT_TRUE(bot.dropAt(0));
    // The drop takes 0.5 s; the box then starts to turn green.
    game.advance(0.5);
    const eng::Rect plat = platformRect();
    EXPECT_NEAR(boxRect().minY(), plat.maxY(), 0.5f);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level5-landing.png"));
}

} // namespace
} // namespace boxrun
