#include "Menus/LevelScenes.h"

#include <array>

#include "Levels/BoxRunLevel.h"
#include "Levels/CalcLevel.h"
#include "Levels/DisappearedLevel.h"
#include "Levels/PairLevel.h"
#include "Levels/RemPathLevel.h"
#include "Levels/RemPosLevel.h"
#include "Levels/RemSeqLevel.h"
#include "Levels/ThimblesLevel.h"

namespace {
// In level order; the comment names the level's class.
std::array<LevelScenes::Factory, LevelScenes::kLevelCount>& table() {
    static std::array<LevelScenes::Factory, LevelScenes::kLevelCount> scenes = {
        RemPathLevel::scene, //  1 RemPathLevel
        ThimblesLevel::scene, // 2 ThimblesLevel
        PairLevel::scene,    //  3 PairLevel
        nullptr,             //  4 CalcColorLevel
        BoxRunLevel::scene,  //  5 BoxRunLevel
        nullptr,             //  6 FindNumLevel
        nullptr,             //  7 CatchSquareLevel
        nullptr,             //  8 ChoiseColorLevel
        nullptr,             //  9 TowerLevel
        CalcLevel::scene,    // 10 CalcLevel
        RemSeqLevel::scene,  // 11 RemSeqLevel
        nullptr,             // 12 BlinkColorLevel
        nullptr,             // 13 DistanceLevel
        RemPosLevel::scene,  // 14 RemPosLevel
        nullptr,             // 15 LineRunLevel
        nullptr,             // 16 BlinkPyramidLevel
        nullptr,             // 17 VGradientLevel
        nullptr,             // 18 PushBoxLevel
        nullptr,             // 19 MatchShapeLevel
        DisappearedLevel::scene, // 20 DisappearedLevel
    };
    return scenes;
}
} // namespace

LevelScenes::Factory LevelScenes::factory(int level) {
    if (level < 1 || level > kLevelCount)
        return {};
    return table()[static_cast<size_t>(level - 1)];
}

LevelScenes::Factory LevelScenes::replace(int level, Factory f) {
    if (level < 1 || level > kLevelCount)
        return {};
    Factory old = std::move(table()[static_cast<size_t>(level - 1)]);
    table()[static_cast<size_t>(level - 1)] = std::move(f);
    return old;
}
