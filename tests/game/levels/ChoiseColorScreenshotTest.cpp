// Level 8 as the player sees it, rendered offscreen to look at.
#include "ChoiseColorFixture.h"

namespace choisecolor {
namespace {

TEST_F(ChoiseColorTest, ScreenshotOfRoundThreeWithAMisleadingInk) {
    open(3);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForFirstTurn());
    // Answer until the word stands in another colour's ink.
    for (int turn = 0; turn < 20; ++turn) {
        ASSERT_TRUE(game.runUntil([&] { return bot.turnOpen(); }, 1));
        const eng::Node* word = bot.word();
        if (word->getColor() != *test::ChoiseColorBot::colourNamed(test::GameDriver::textOf(word)))
            break;
        ASSERT_TRUE(bot.answerOne());
    }
    EXPECT_EQ(bot.boxes().size(), 4u);
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level8-round3.png"));
}

} // namespace
} // namespace choisecolor
