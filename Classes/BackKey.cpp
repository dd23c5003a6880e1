/*
 * Offers one press to a single screen at a time: a running level first, then a friends ranking
 * among the running scene's children, then the five menus in turn. The first to answer ends the
 * search.
 */
#include "BackKey.h"

#include "LevelFlow/DropMenu.h"
#include "Menus/HistoryMenu.h"
#include "Menus/LevelMenu.h"
#include "Menus/SettingsMenu.h"
#include "Menus/StatsMenu.h"
#include "Menus/WorkoutMenu.h"
#include "Social/FriendList.h"
#include "engine/SceneManager.h"

bool BackKey::press() {
    // A running level uses up the press whatever its handler did, so no screen behind it reacts
    // too.
    if (DropMenu* level = DropMenu::sharedInstance()) {
        level->backKeyPressed();
        return true;
    }
    if (eng::Scene* scene = eng::SceneManager::instance().runningScene())
        for (auto& child : scene->children())
            if (auto* ranking = dynamic_cast<FriendList*>(child.get())) {
                ranking->backKeyPressed();
                return true;
            }
    return LevelMenu::backKeyPressed() || StatsMenu::backKeyPressed() || HistoryMenu::backKeyPressed() ||
           WorkoutMenu::backKeyPressed() || SettingsMenu::backKeyPressed();
}
