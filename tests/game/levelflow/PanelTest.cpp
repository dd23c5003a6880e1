// The panel as the way in and out of a level: level 1's introduction, the
// automatic drop, the button slots, Menu and Next.
#include "LevelFlowStage.h"

#include "General/LabelTTF.h"
#include "engine/ColorLayer.h"

namespace levelflow {
namespace {

using PanelTest = LevelFlowTest;

TEST_F(PanelTest, LevelOneWaitsForTheTriangle) {
    open({}, 1);
    game.advance(3);
    EXPECT_TRUE(menu().isPanelParked());
    EXPECT_TRUE(test::GameDriver::isShown(game.findText("Tap to pause and instructions.")));
    EXPECT_FALSE(game.played("menu_down.mp3"));

    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitPanelDown());
    EXPECT_EQ(menu().title()->text(), "LEVEL 1");
    EXPECT_TRUE(buttonShown(DropMenu::kPlayButton));
    game.advance(1);
    EXPECT_FALSE(test::GameDriver::isShown(game.findText("Tap to pause and instructions.")));
    // The triangle, tapped once more on the instructions, starts the round.
    game.tapNode(menu().triangle());
    ASSERT_TRUE(waitRoundStart());
    EXPECT_EQ(level->calls.back(), "play@1");
}

TEST_F(PanelTest, LevelOnesHintPointsAtTheTriangleClearOfTheText) {
    open({}, 1);
    game.advance(1);
    const eng::Rect hint = test::GameDriver::screenRect(menu().introHint());
    const eng::Vec2 triangle = test::GameDriver::screenCentre(menu().triangle());
    // Right under the triangle, at the top of the screen.
    EXPECT_NEAR(hint.midX(), triangle.x, 0.5f);
    EXPECT_FLOAT_EQ(hint.maxY(), game.windowSize().height);
    ASSERT_EQ(menu().introText()->children().size(), 5u);
    for (auto& line : menu().introText()->children()) {
        const eng::Rect r = test::GameDriver::screenRect(line.get());
        if (r.size.width == 0)
            continue; // the blank line
        EXPECT_LT(r.maxY(), hint.minY()) << test::GameDriver::textOf(line.get());
        EXPECT_GT(r.minY(), 0) << test::GameDriver::textOf(line.get());
    }
}

TEST_F(PanelTest, OtherLevelsDropThePanelByThemselves) {
    open();
    double opened = game.now();
    ASSERT_TRUE(game.runUntil([&] { return game.played("menu_down.mp3"); }, 1));
    EXPECT_NEAR(game.now() - opened, 0.3, 2.0 / 60);
    ASSERT_TRUE(waitPanelDown());
    // Left and right buttons rest 350 from the panel's centre.
    float pcx = menu().panel()->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(menu().button(DropMenu::kMenuButton)->getPosition().x, pcx - 350);
    EXPECT_FLOAT_EQ(menu().button(DropMenu::kPlayButton)->getPosition().x, pcx + 350);
}

// Esc on the desktop: in a running round it pulls the panel down; with the
// panel down it presses Menu; while the panel moves it does nothing.
TEST_F(PanelTest, TheBackKeyPausesAndThenLeaves) {
    open();
    ASSERT_TRUE(waitPanelDown());
    tapScreen();
    // The round word: nothing to pause yet.
    game.backKey();
    game.frames(2);
    EXPECT_EQ(game.audio().effectCount("menu_down.mp3"), 1);
    ASSERT_TRUE(waitRoundStart());
    goNow();

    game.backKey();
    game.frames(1);
    EXPECT_EQ(level->count("pause"), 1);
    while (!menu().isPanelDown()) {
        game.backKey();
        game.frames(1);
        ASSERT_LT(game.now(), 20);
    }
    EXPECT_FALSE(game.logged("Menu button pressed."));
    EXPECT_EQ(game.audio().effectCount("menu_down.mp3"), 2);

    game.backKey();
    game.frames(3);
    EXPECT_TRUE(game.logged("Menu button pressed."));
    EXPECT_EQ(game.scene(), MainMenu::scene());
    EXPECT_EQ(DropMenu::sharedInstance(), nullptr);
    EXPECT_TRUE(LevelMenu::sharedInstance()->isShowing());
    EXPECT_FALSE(eng::SceneManager::instance().hasEnded());
}

// The triangle's touch margin takes taps below its picture where the level
// shows nothing to tap.
TEST_F(PanelTest, TheTrianglesMarginOffTheLevelsBoxesPausesTheRound) {
    open();
    ASSERT_TRUE(waitPanelDown());
    playRoundFromPanel();
    goNow();
    const eng::Rect tab = test::GameDriver::screenRect(menu().triangle());
    game.tap({tab.midX(), tab.minY() - 10});
    game.frames(1);
    EXPECT_EQ(level->count("pause"), 1);
}

TEST_F(PanelTest, MenuLeavesForTheLevelMenu) {
    open();
    ASSERT_TRUE(waitPanelDown());
    EXPECT_TRUE(game.audio().isPreloaded("321go.mp3"));
    EXPECT_TRUE(game.audio().isPreloaded("cube_flip.mp3"));
    tapButton(DropMenu::kMenuButton);
    game.frames(3);
    EXPECT_TRUE(game.logged("Menu button pressed."));
    EXPECT_EQ(game.scene(), MainMenu::scene());
    EXPECT_EQ(DropMenu::sharedInstance(), nullptr);
    EXPECT_TRUE(LevelMenu::sharedInstance()->isShowing());
    EXPECT_EQ(LevelMenu::sharedInstance()->currentScreen(), 10);
    EXPECT_FALSE(game.audio().isPreloaded("321go.mp3"));
}

// Finishing a level without mistakes (round by round, as a player).
class FinishedLevelTest : public LevelFlowTest {
  protected:
    void finish() {
        ASSERT_TRUE(waitPanelDown());
        playCleanAttempt();
        ASSERT_TRUE(waitPanelDown());
        game.advance(5);
    }
};

TEST_F(FinishedLevelTest, NextOpensTheFollowingLevel) {
    standIn(kLevel + 1);
    open();
    finish();
    EXPECT_EQ(game.record().getInt(HostCalls::levelKey(HostCalls::kLevelStars, kLevel), 0), 5);
    TouchableSprite* next = menu().button(DropMenu::kNextButton);
    level = nullptr;
    game.tapNode(next);
    ASSERT_TRUE(game.runUntil([&] { return level && level->isRunning(); }, 4));
    EXPECT_EQ(LevelMenu::getLevelNumber(), 15);
    EXPECT_EQ(menu().title()->text(), "LEVEL 15");
}

TEST_F(FinishedLevelTest, OnTheDarkSkinNextGoesOnInWhite) {
    HostCalls::setBlackSkin(true);
    standIn(kLevel + 1);
    open();
    EXPECT_FALSE(MainMenu::isWhiteBackgroundVisible());
    EXPECT_EQ(menu().cover()->getColor(), eng::Color3(0, 0, 0));
    finish();
    TouchableSprite* next = menu().button(DropMenu::kNextButton);
    level = nullptr;
    game.tapNode(next);
    // Frame by frame until the next level's panel is down: every cover shown
    // is white, as the menu that comes between.
    while (!(level && level->isRunning() && menu().isPanelDown())) {
        game.frames(1);
        if (auto* d = DropMenu::sharedInstance(); d && d->cover()->isVisible()) {
            ASSERT_EQ(d->cover()->getColor(), eng::Color3(255, 255, 255)) << "at " << game.now();
        }
        ASSERT_LT(game.now(), 40);
    }
    EXPECT_EQ(LevelMenu::getLevelNumber(), 15);
    // Leaving by Menu brings the dark skin back, and the next level opens on it.
    tapButton(DropMenu::kMenuButton);
    game.frames(3);
    EXPECT_FALSE(MainMenu::isWhiteBackgroundVisible());
    open({}, kLevel + 1);
    EXPECT_EQ(menu().cover()->getColor(), eng::Color3(0, 0, 0));
}

TEST_F(FinishedLevelTest, LevelTwentyHasNoNext) {
    open({}, 20);
    finish();
    EXPECT_EQ(menu().title()->text(), "LEVEL COMPLETE!");
    EXPECT_TRUE(buttonShown(DropMenu::kRestartButton));
    EXPECT_TRUE(buttonShown(DropMenu::kMenuButton));
    EXPECT_FALSE(buttonShown(DropMenu::kNextButton));
    EXPECT_FALSE(buttonShown(DropMenu::kPlayButton));
    // Level 20's award is concentration.
    EXPECT_EQ(HostCalls::awardsCount(1), 1);
}

} // namespace
} // namespace levelflow
