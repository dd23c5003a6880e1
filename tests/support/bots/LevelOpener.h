#pragma once
// Opens a level the way the level menu does when its number button is
// pressed, without walking through the main menu's screens: once the launch
// scene has handed over, the level is unlocked in the record if it is not yet
// (as if the levels before it were finished), and the level menu's openLevel
// runs for that level's button, which flickers the menu out and 1.2 s later
// replaces the scene with the level's.
#include "support/GameDriver.h"

namespace test {

// false when the level has no scene yet or the level menu could not open it
// (it must not have been loaded with fewer unlocked levels before). Round 2
// or 3 comes from a saved attempt put in the record first, as a player
// resumes one.
bool openLevel(GameDriver& game, int level, int round = 1);

} // namespace test
