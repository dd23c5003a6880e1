#pragma once
// Every level of the game, in level order, one row each: the class that
// plays it, what a player calls it, its award, the family of skills it
// trains, and its place and look on the level menu. The number of levels is
// the size of this table; level N is row N - 1.
#include <cstddef>
#include <iterator>

#include "engine/Types.h"

enum class LevelFamily { Memory, Attention, Counting, Reaction };

struct LevelRow {
    // The level's class (as it names itself in the log: "Pause RemPathLevel").
    const char* className;
    const char* name;
    // tAwards: 1 concentration, 2 memory, 3 reaction.
    int award;
    LevelFamily family;
    // On the level menu: the block's offset from the window centre, its grey,
    // and where its stars sit on it.
    eng::Vec2 menuPlace;
    int menuGrey;
    eng::Vec2 starsDelta;
};

inline constexpr LevelRow kLevelTable[] = {
    {"RemPathLevel", "Remember path", 2, LevelFamily::Memory, {-320, 64}, 186, {1, -2}},
    {"ThimblesLevel", "Watch thimbles", 1, LevelFamily::Attention, {-128, 64}, 173, {2, -1}},
    {"PairLevel", "Remove same boxes", 2, LevelFamily::Attention, {64, 192}, 161, {0, -2}},
    {"CalcColorLevel", "Count colour blocks", 1, LevelFamily::Counting, {64, 0}, 209, {2, -2}},
    {"BoxRunLevel", "Box running", 3, LevelFamily::Reaction, {256, 128}, 189, {-1, -66}},
    {"FindNumLevel", "Find numbers", 1, LevelFamily::Attention, {384, 256}, 212, {1, -1}},
    {"CatchSquareLevel", "Catch square", 3, LevelFamily::Reaction, {384, 0}, 209, {1, -3}},
    {"ChoiseColorLevel", "Choose the colour text", 2, LevelFamily::Attention, {-384, -128}, 171, {1, -1}},
    {"TowerLevel", "Build tower", 1, LevelFamily::Reaction, {-192, -128}, 207, {2, -1}},
    {"CalcLevel", "Calculate equations", 2, LevelFamily::Counting, {64, -256}, 196, {5, 1}},
    {"RemSeqLevel", "Remember sequence", 2, LevelFamily::Memory, {-192, 128}, 173, {0, -2}},
    {"BlinkColorLevel", "Colour blinking", 2, LevelFamily::Counting, {0, 256}, 135, {0, -2}},
    {"DistanceLevel", "Minimum distance", 3, LevelFamily::Reaction, {128, 192}, 148, {0, -2}},
    {"RemPosLevel", "Remember positions", 2, LevelFamily::Memory, {320, 192}, 199, {0, -1}},
    {"LineRunLevel", "Lines running", 3, LevelFamily::Reaction, {-320, -64}, 209, {0, -2}},
    {"BlinkPyramidLevel", "Pyramid blinking", 3, LevelFamily::Reaction, {0, 0}, 176, {0, -2}},
    {"VGradientLevel", "Up gradient", 1, LevelFamily::Reaction, {256, 0}, 209, {0, -2}},
    {"PushBoxLevel", "Push square", 3, LevelFamily::Reaction, {384, -64}, 178, {0, -2}},
    {"MatchShapeLevel", "Match shape", 2, LevelFamily::Attention, {-128, -192}, 186, {0, -2}},
    {"DisappearedLevel", "One block disappears", 1, LevelFamily::Memory, {128, -256}, 201, {0, -2}},
};

inline constexpr int kLevelCount = static_cast<int>(std::size(kLevelTable));

inline constexpr bool isLevelNumber(int level) {
    return level >= 1 && level <= kLevelCount;
}

// The row of a level number 1..kLevelCount.
inline constexpr const LevelRow& levelRow(int level) {
    return kLevelTable[static_cast<size_t>(level - 1)];
}
