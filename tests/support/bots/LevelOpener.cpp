/*
 * Seeds a saved round and the unlocked count, then has the level menu open the level and waits
 * until its scene is in place.
 */
#include "support/bots/LevelOpener.h"

#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/LevelScenes.h"
#include "host/HostEntry.h"

namespace test {

bool openLevel(GameDriver& game, int level, int round) {
    if (!LevelScenes::factory(level))
        return false;
    // Round 1 writes nothing, so a save already in the record stays.
    if (round > 1) {
        game.record().setBool(HostCalls::levelKey(HostCalls::kLevelSavePresent, level), true);
        game.record().setInt(HostCalls::levelKey(HostCalls::kLevelCurRound, level), round);
    }
    if (!game.runUntil([] { return host::nativeInMainMenu(); }, 5))
        return false;
    // Raises the count but does not lower it, so levels beyond this one stay unlocked.
    if (HostCalls::getLevelsCount() < level)
        HostCalls::setLevelsCount(level);
    LevelMenu* menu = LevelMenu::sharedInstance();
    if (!menu || menu->levelsCount() < level)
        return false;
    menu->openLevel(menu->numberButton(level));
    if (!game.runUntil([] { return DropMenu::sharedInstance() != nullptr; }, 3))
        return false;
    // The new scene takes over at the start of the next frame.
    game.frames(1);
    return LevelMenu::getLevelNumber() == level;
}

} // namespace test
