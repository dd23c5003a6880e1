#pragma once
// Award kinds and the tables that go with them. Every table is indexed by
// kind - 1; awardsList by level - 1.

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

// The award kind of each level, in level order.
inline constexpr int awardsList[20] = {2, 1, 2, 1, 3, 1, 3, 2, 1, 2, 2, 2, 3, 2, 3, 3, 1, 3, 2, 1};

// The kind of the award given last, for sharing it.
inline int curAward = awardNone;
