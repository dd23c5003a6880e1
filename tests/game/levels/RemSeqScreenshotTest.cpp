// Level 11 as the player sees it, rendered offscreen to look at.
#include "RemSeqFixture.h"

namespace remseq {
namespace {

TEST_F(RemSeqTest, ScreenshotsOfTheNumbersAndOfAWrongBox) {
    open(3);
    ASSERT_TRUE(test::startFromPanel(game));
    const int heard = game.audio().effectCount("red_dot.mp3");
    ASSERT_TRUE(game.runUntil([&] { return game.audio().effectCount("red_dot.mp3") == heard + 9; }, 8));
    game.advance(0.5);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level11-numbers.png"));
    // The replay from the pause menu shows them again, for the bot to read.
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.watchDemonstration());
    ASSERT_TRUE(bot.answer(1, 3));
    bot.tapNumber(6);
    game.advance(0.6);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level11-wrong.png"));
}

} // namespace
} // namespace remseq
