// A new player's first minutes, end to end through the real menus: the first
// start, Play, level 1 won by its bot, the result screen, Next into level 2,
// back to the menu from its panel, level 2 open.
#include "../menus/MenuStage.h"
#include "support/bots/RemPathBot.h"

namespace rempath {
namespace {

class RemPathJourneyTest : public menus::MenuTest {
  protected:
    static DropMenu& menu() { return *DropMenu::sharedInstance(); }
};

TEST_F(RemPathJourneyTest, AFreshPlayerWinsLevelOneAndFindsLevelTwoOpen) {
    start();
    ASSERT_TRUE(game->runUntil([&] { return main() != nullptr; }, 3));
    // The first start shows the notice; OK closes it.
    TouchableSprite* notice = main()->warningWindow();
    ASSERT_NE(notice, nullptr);
    press(dynamic_cast<TouchableSprite*>(notice->children().back().get()));
    game->advance(0.6);

    openLevelMenu();
    EXPECT_EQ(levels()->levelsCount(), 1);
    openLevel(1);
    ASSERT_EQ(LevelMenu::getLevelNumber(), 1);

    test::RemPathBot bot(*game);
    ASSERT_TRUE(bot.playLevel());
    game->advance(9);
    EXPECT_TRUE(test::GameDriver::isShown(game->findText("MISTAKES: 0")));
    EXPECT_EQ(game->record().getInt("levels1-stars-count", -1), 5);
    EXPECT_TRUE(HostCalls::awardSavedForLevel(1));

    press(menu().button(DropMenu::kNextButton));
    // Next leads on into level 2, whose panel comes down by itself.
    ASSERT_TRUE(game->runUntil(
        [&] {
            return LevelMenu::getLevelNumber() == 2 && DropMenu::sharedInstance() &&
                   test::GameDriver::isShown(game->findText("LEVEL 2"));
        },
        8));
    press(menu().button(DropMenu::kMenuButton), 6);
    ASSERT_TRUE(game->runUntil([&] { return DropMenu::sharedInstance() == nullptr; }, 2));
    ASSERT_TRUE(
        game->runUntil([&] { return levels()->isShowing() && pressable(levels()->commandButton(1)); }, 6));

    // Menu, then Play again: level 2 is the newest open level and pulses.
    press(levels()->commandButton(1));
    openLevelMenu();
    EXPECT_EQ(levels()->levelsCount(), 2);
    EXPECT_EQ(levels()->starsOf(1), 5);
    TouchableSprite* two = levels()->levelBlock(2);
    TouchableSprite* three = levels()->levelBlock(3);
    const eng::Color3 threeGrey = three->getColor();
    bool pulsed = false;
    ASSERT_TRUE(game->runUntil(
        [&] {
            pulsed = two->getColor() == eng::Color3(254, 160, 160);
            EXPECT_EQ(three->getColor(), threeGrey);
            return pulsed;
        },
        3));
    EXPECT_TRUE(test::GameDriver::isShown(levels()->awardMark(1)));
}

} // namespace
} // namespace rempath
