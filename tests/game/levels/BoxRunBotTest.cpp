// Whole attempts of level 5 played by the box bot through the real level
// frame.
#include "BoxRunFixture.h"
#include "HostCalls.h"

namespace boxrun {
namespace {

constexpr double kResultAnimation = 8;

TEST_F(BoxRunTest, BotLandsEveryBoxWhollyAndWinsFiveStarsAndTheAward) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(bot.waitForFlight()) << "round " << round;
        ASSERT_TRUE(bot.dropAt(0)) << "round " << round;
        ASSERT_TRUE(bot.waitForGreen()) << "round " << round;
        // At rest on the platform, wholly inside its width.
        const eng::Rect plat = platformRect();
        const eng::Rect box = boxRect();
        EXPECT_GE(box.minX(), plat.minX());
        EXPECT_LE(box.maxX(), plat.maxX());
        EXPECT_NEAR(box.minY(), plat.maxY(), 0.5f);
    }
    ASSERT_TRUE(game.runUntil([&] { return test::resultShown(game); }, 15));
    game.advance(kResultAnimation);

    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 3);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 0);
    EXPECT_NE(game.findText("MISTAKES: 0"), nullptr);
    EXPECT_EQ(game.record().getInt("levels5-stars-count", -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(5));
    EXPECT_EQ(HostCalls::awardsCount(3), 1);
    EXPECT_EQ(game.audio().effectCount("award.mp3"), 1);
}

// A drop over the platform's edge fails the round; after Restart the same
// platform waits and the bot lands every box.
TEST_F(BoxRunTest, OverhangingDropIsOneMistakeAndRestartRecovers) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForFlight());
    const eng::Rect plat = platformRect();
    ASSERT_TRUE(bot.dropAt(plat.size.width / 2));
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    EXPECT_EQ(platformRect(), plat);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.playRound());
    EXPECT_EQ(platformRect(), plat);
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(game.runUntil([&] { return test::resultShown(game); }, 15));
    game.advance(kResultAnimation);

    EXPECT_NE(game.findText("MISTAKES: 1"), nullptr);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels5-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(5));
    EXPECT_EQ(HostCalls::awardsCount(3), 0);
}

} // namespace
} // namespace boxrun
