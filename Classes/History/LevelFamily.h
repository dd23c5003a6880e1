#pragma once
// What each level trains, and the name the player knows it by: one small
// table, in level order.
#include <string>

enum class LevelFamily { Memory, Attention, Counting, Reaction };

// Levels 1..20; anything else reads as level 1.
LevelFamily levelFamily(int level);
// "memory", "attention", "counting", "reaction".
const char* familyName(LevelFamily family);
// "Remember path", "Watch thimbles", ...
const char* levelName(int level);
