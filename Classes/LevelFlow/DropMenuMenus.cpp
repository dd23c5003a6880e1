// What the level frame asks of the menus and the application: the level
// number, music, leaving the level, stars, badges, cheats and sharing.
#include "GameApplication.h"
#include "HostCalls.h"
#include "LevelFlow/Awards.h"
#include "LevelFlow/DropMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/MainMenu.h"
#include "Menus/MusicFades.h"
#include "Menus/WorkoutMenu.h"
#include "engine/SceneManager.h"

int DropMenu::levelNumberFromMenu() const {
    return LevelMenu::getLevelNumber();
}

bool DropMenu::menuBackgroundIsWhite() const {
    return MainMenu::isWhiteBackgroundVisible();
}

void DropMenu::startLevelMusic() {
    // From silence, fading in while the level runs.
    MusicFades::playLevelMusic();
}

void DropMenu::leaveToMenu() {
    if (HostCalls::isBlackSkin())
        MainMenu::setWhiteBackgroundVisible(false);
    eng::SceneManager::instance().replaceScene(MainMenu::scene());
    MainMenu::playToLevelMusic();
    MusicFades::playLevelMusic();
    // A level played from today's workout goes back to the workout screen.
    if (WorkoutMenu::backFromLevel(levelNumber))
        return;
    LevelMenu::setCurScreen();
    LevelMenu::animateBlocksIn();
}

void DropMenu::goToNextLevelScene() {
    // The cover was white, so the menu comes back on white whatever the skin.
    MainMenu::setWhiteBackgroundVisible(true);
    eng::SceneManager::instance().replaceScene(MainMenu::scene());
    // A level played from today's workout leads on to the workout's next.
    if (!WorkoutMenu::goToNextLevel(levelNumber))
        LevelMenu::goToNextLevel();
}

void DropMenu::saveStarsAndUnlock(int stars) {
    LevelMenu::saveStars(levelNumber, stars);
    LevelMenu::unlockNextLevel(levelNumber);
}

void DropMenu::showStatsBadge() {
    MainMenu::setStatsBadgeVisible(true);
}

int DropMenu::cheatsBalance() const {
    return LevelMenu::getCheatsCount();
}

void DropMenu::spendCheats(int n) {
    LevelMenu::reduceCheats(n);
}

void DropMenu::shareAward() {
    GameApplication::shareAward(curAward, levelNumber);
}

void DropMenu::inviteFriends() {
    GameApplication::inviteFriends();
}
