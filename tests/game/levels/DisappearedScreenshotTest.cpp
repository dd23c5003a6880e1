// Level 20 as the player sees it, rendered offscreen to look at: the
// instructions (with their typographic apostrophe), a pattern and a gap.
#include "DisappearedFixture.h"
#include "Levels/DisappearedLevel.h"

namespace disappeared {
namespace {

TEST_F(DisappearedTest, ScreenshotsOfTheInstructionsThePatternAndTheGap) {
    open(2);
    ASSERT_TRUE(test::waitAtRest(game, menu().button(DropMenu::kPlayButton)));
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level20-instructions.png"));
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.watchPattern());
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level20-pattern.png"));
    ASSERT_TRUE(bot.waitForReturn());
    ASSERT_TRUE(bot.findGap());
    game.tap(bot.gap() + eng::Vec2(120, 0));
    game.advance(0.6);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level20-wrong.png"));
}

} // namespace
} // namespace disappeared
