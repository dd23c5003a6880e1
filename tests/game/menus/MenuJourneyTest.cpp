// A player's first session end to end: the start call on a fresh record, the
// launch scene, the first-run notice, Play, level 14 won by its bot through
// the real level frame, Menu on the result screen, and the statistics screen
// with the memory award.
#include "MenuStage.h"

#include "host/HostEntry.h"
#include "support/bots/RemPosBot.h"

namespace menus {
namespace {

using MenuJourneyTest = MenuTest;

TEST_F(MenuJourneyTest, FromTheStartCallThroughLevelFourteenToTheStatistics) {
    ASSERT_TRUE(LevelScenes::factory(14)) << "level 14 is in the level table";
    start();
    EXPECT_FALSE(host::nativeInMainMenu());
    // Level 14 lies on the pro screen: the player has come that far already.
    game->record().setInt("levelsCount", 14);

    // The notice comes 2 s after the wall is built; OK sends it away.
    ASSERT_TRUE(game->runUntil([&] { return main() && main()->warningWindow(); }, 2));
    TouchableSprite* notice = main()->warningWindow();
    ASSERT_TRUE(game->runUntil([&] { return notice->getOpacity() == 255; }, 4));
    press(dynamic_cast<TouchableSprite*>(notice->children().back().get()));
    ASSERT_TRUE(game->runUntil([&] { return notice->getOpacity() == 0; }, 1));
    EXPECT_TRUE(host::nativeInMainMenu());

    press(main()->buttonLabel(2));
    ASSERT_TRUE(game->runUntil([&] { return levels() && pressable(levels()->commandButton(2)); }, 5));
    press(levels()->commandButton(2));
    openLevel(14);
    ASSERT_EQ(LevelMenu::getLevelNumber(), 14);

    test::RemPosBot bot(*game);
    ASSERT_TRUE(bot.playLevel());
    // The result screen's blocks, marker and medal.
    game->advance(8);
    EXPECT_EQ(game->record().getInt("levels14-stars-count", 0), 5);
    EXPECT_EQ(game->record().getInt("levelsCount", 0), 15);
    EXPECT_TRUE(game->record().getBool("statsBadge", false));

    press(DropMenu::sharedInstance()->button(DropMenu::kMenuButton), 6);
    ASSERT_TRUE(game->runUntil([&] { return game->scene() == MainMenu::scene(); }, 1));
    ASSERT_TRUE(game->runUntil([&] { return pressable(levels()->commandButton(0)); }, 5));
    EXPECT_EQ(levels()->currentScreen(), 10);
    EXPECT_TRUE(test::GameDriver::isShown(levels()->awardMark(14)));
    EXPECT_TRUE(test::GameDriver::isShown(game->findText("POINTS: 5/50")));

    press(levels()->commandButton(0));
    ASSERT_TRUE(game->runUntil([&] { return stats() && pressable(stats()->menuButton()); }, 5));
    game->advance(3);
    EXPECT_EQ(stats()->awardsLabel(2)->text(), "1 Of 8 AWARDS");
    EXPECT_TRUE(stats()->medal(2, true)->isVisible()) << "the star medal is lit";
    EXPECT_EQ(stats()->percentageLabel()->text(), "5%");
    EXPECT_FALSE(main()->badge()->isVisible());
    EXPECT_FALSE(game->record().getBool("statsBadge", true));
}

// Esc on the desktop: one step back from each menu screen, as the Menu
// button would take it (and only once it could be pressed), then the end.
TEST_F(MenuJourneyTest, TheBackKeyStepsBackToTheMainMenuAndThenCloses) {
    startReturning();
    waitMainMenu();
    press(main()->buttonLabel(2));
    ASSERT_TRUE(game->runUntil([&] { return levels() && levels()->isShowing(); }, 2));
    // Still flickering in: its Menu cannot be pressed yet, nor can the key.
    game->backKey();
    game->frames(2);
    EXPECT_TRUE(levels()->isShowing());
    EXPECT_FALSE(eng::SceneManager::instance().hasEnded());
    ASSERT_TRUE(game->runUntil([&] { return pressable(levels()->commandButton(1)); }, 3));
    game->backKey();
    game->frames(1);
    EXPECT_FALSE(levels()->isShowing());
    // On the way out, neither screen shows: the key waits for the wall.
    game->backKey();
    EXPECT_FALSE(eng::SceneManager::instance().hasEnded());
    waitMainMenu();

    press(main()->buttonLabel(3));
    ASSERT_TRUE(game->runUntil([&] { return stats() && pressable(stats()->menuButton()); }, 5));
    game->backKey();
    game->frames(1);
    EXPECT_TRUE(game->logged("StatsMenu.cpp: menuPressed"));
    waitMainMenu();
    EXPECT_FALSE(eng::SceneManager::instance().hasEnded());

    game->backKey();
    EXPECT_TRUE(eng::SceneManager::instance().hasEnded());
}

} // namespace
} // namespace menus
