#pragma once
// Award kinds and the tables that go with them. Every table is indexed by
// kind - 1; awardsList by level - 1.
#include <array>

#include "LevelTable.h"

enum tAwards {
    awardNone = 0,
    awardConcentration = 1,
    awardMemory = 2,
    awardReaction = 3,
};

inline constexpr const char* awardTexts[3] = {"concentration!", "strong memory!", "fast reaction!"};
inline constexpr const char* awardFileNames[3] = {"award_eye.png", "award_star.png", "award_lightning.png"};
inline constexpr const char* miniAwardFileNames[3] = {"miniaward_eye.png", "miniaward_star.png",
                                                      "miniaward_lightning.png"};

// The award kind of each level, in level order, from the level table.
inline constexpr std::array<int, kLevelCount> awardsList = [] {
    std::array<int, kLevelCount> kinds{};
    for (int i = 0; i < kLevelCount; ++i)
        kinds[static_cast<size_t>(i)] = kLevelTable[i].award;
    return kinds;
}();

// The kind of the award given last, for sharing it.
inline int curAward = awardNone;
