// Level 10 as the player sees it, rendered offscreen to look at.
#include "CalcFixture.h"

namespace calc {
namespace {

TEST_F(CalcTest, ScreenshotWithBoxesFallingAndANumberHalfTyped) {
    open(3);
    ASSERT_TRUE(test::startFromPanel(game));
    // Watch until two tasks are in sight, the upper with a two-digit answer.
    ASSERT_TRUE(game.runUntil(
        [&] {
            auto boxes = bot.readableBoxes();
            return boxes.size() >= 2 && boxes.back().answer >= 10;
        },
        20));
    ASSERT_TRUE(game.runUntil([&] { return bot.keysIdle(); }, 2));
    const test::CalcBot::SeenBox top = bot.readableBoxes().back();
    bot.typeNumber(test::CalcBot::leadingDigit(top.answer));
    game.frames(6);
    EXPECT_EQ(bot.key(test::CalcBot::leadingDigit(top.answer))->getColor(), eng::Color3(230, 0, 0));
    EXPECT_TRUE(game.screenshot("/tmp/zintara-level10-typing.png"));
}

} // namespace
} // namespace calc
