/*
 * Turns a level number from 1 to 20 into the function that builds that level's scene. One table
 * backs both the lookup and the replacement, so whatever replace() puts in is what later lookups
 * return. Level numbers start at one and the array at zero, so both functions check the range
 * before they subtract.
 */
#include "Menus/LevelScenes.h"

#include <array>

#include "Levels/BlinkColorLevel.h"
#include "Levels/BlinkPyramidLevel.h"
#include "Levels/BoxRunLevel.h"
#include "Levels/CalcColorLevel.h"
#include "Levels/CalcLevel.h"
#include "Levels/CatchSquareLevel.h"
#include "Levels/ChoiseColorLevel.h"
#include "Levels/DisappearedLevel.h"
#include "Levels/DistanceLevel.h"
#include "Levels/FindNumLevel.h"
#include "Levels/LineRunLevel.h"
#include "Levels/MatchShapeLevel.h"
#include "Levels/PairLevel.h"
#include "Levels/PushBoxLevel.h"
#include "Levels/RemPathLevel.h"
#include "Levels/RemPosLevel.h"
#include "Levels/RemSeqLevel.h"
#include "Levels/ThimblesLevel.h"
#include "Levels/TowerLevel.h"
#include "Levels/VGradientLevel.h"

namespace {
// In level order; the comment names the level's class.
std::array<LevelScenes::Factory, LevelScenes::kLevelCount>& table() {
    // Filled on the first call rather than at program start, so it can't be found empty by other
    // static initialisers. It is handed out by reference because replace() writes into it.
    static std::array<LevelScenes::Factory, LevelScenes::kLevelCount> scenes = {
        RemPathLevel::scene,      //  1 RemPathLevel
        ThimblesLevel::scene,     // 2 ThimblesLevel
        PairLevel::scene,         //  3 PairLevel
        CalcColorLevel::scene,    //  4 CalcColorLevel
        BoxRunLevel::scene,       //  5 BoxRunLevel
        FindNumLevel::scene,      //  6 FindNumLevel
        CatchSquareLevel::scene,  //  7 CatchSquareLevel
        ChoiseColorLevel::scene,  //  8 ChoiseColorLevel
        TowerLevel::scene,        //  9 TowerLevel
        CalcLevel::scene,         // 10 CalcLevel
        RemSeqLevel::scene,       // 11 RemSeqLevel
        BlinkColorLevel::scene,   // 12 BlinkColorLevel
        DistanceLevel::scene,     // 13 DistanceLevel
        RemPosLevel::scene,       // 14 RemPosLevel
        LineRunLevel::scene,      // 15 LineRunLevel
        BlinkPyramidLevel::scene, // 16 BlinkPyramidLevel
        VGradientLevel::scene,    // 17 VGradientLevel
        PushBoxLevel::scene,      // 18 PushBoxLevel
        MatchShapeLevel::scene,   // 19 MatchShapeLevel
        DisappearedLevel::scene,  // 20 DisappearedLevel
    };
    return scenes;
}
} // namespace

LevelScenes::Factory LevelScenes::factory(int level) {
    if (level < 1 || level > kLevelCount)
        return {};
    // Level 1 reads slot 0 and level 20 slot 19. The caller gets a copy, which a later replace()
    // doesn't change.
    return table()[static_cast<size_t>(level - 1)];
}

LevelScenes::Factory LevelScenes::replace(int level, Factory f) {
    if (level < 1 || level > kLevelCount)
        return {};
    // Taken out before the slot is overwritten; passing the returned factory back to replace()
    // restores the level.
    Factory old = std::move(table()[static_cast<size_t>(level - 1)]);
    table()[static_cast<size_t>(level - 1)] = std::move(f);
    return old;
}
