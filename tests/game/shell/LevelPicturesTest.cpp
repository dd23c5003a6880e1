// A level's pictures go when the player leaves it; the main menu's, kept
// for the whole game, stay, as do the level frame's, which the next level
// shows again; a level opened again has its own back.
#include <gtest/gtest.h>

#include "LevelFlow/DropMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/MainMenu.h"
#include "engine/TextureCache.h"
#include "support/GameDriver.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"
#include "support/bots/RemPathBot.h"

namespace {

TEST(LevelPictures, GoWithTheLevelWhileTheMainMenusAndTheLevelFramesStay) {
    test::GameDriver game;
    auto& textures = eng::TextureCache::instance();
    ASSERT_TRUE(test::openLevel(game, 1));
    ASSERT_TRUE(textures.contains("9x6_102_background.png"));
    ASSERT_TRUE(textures.contains("mainmenu_android.png"));

    // Menu from the panel pulled down over the round.
    ASSERT_TRUE(test::RemPathBot(game).start());
    game.advance(4);
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kMenuButton));
    ASSERT_TRUE(
        game.runUntil([&] { return game.scene() == MainMenu::scene() && !DropMenu::sharedInstance(); }, 4));
    game.frames(2);
    EXPECT_FALSE(textures.contains("9x6_102_background.png"));
    EXPECT_TRUE(textures.contains("go_big.png")) << "the level frame's countdown";
    EXPECT_TRUE(textures.contains("dropmenu_background.png")) << "the level frame's panel";
    EXPECT_TRUE(textures.contains("mainmenu_android.png"));
    EXPECT_TRUE(textures.contains("edge_dodge.png"));

    // Opened again, the level finds every picture it asks for.
    ASSERT_TRUE(game.runUntil(
        [] { return LevelMenu::sharedInstance() && LevelMenu::sharedInstance()->isShowing(); }, 4));
    game.advance(2);
    LevelMenu::sharedInstance()->openLevel(LevelMenu::sharedInstance()->numberButton(1));
    ASSERT_TRUE(game.runUntil([] { return DropMenu::sharedInstance() != nullptr; }, 3));
    game.frames(1);
    EXPECT_TRUE(textures.contains("9x6_102_background.png"));
    EXPECT_TRUE(test::RemPathBot(game).start());
}

} // namespace
