/*
 * Finds the factory that makes a level's scene from the level's number. On first use a table is
 * filled by taking the class name from each level's row and searching the list of level classes
 * for it; later calls read the table by index. Level numbers start at 1 and slots at 0, so both
 * public calls check the range before subtracting one. A replaced entry goes into the same table
 * that lookups read, so it stays until it is replaced again.
 */
#include "Menus/LevelScenes.h"

#include <array>
#include <string_view>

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
// Each level class's scene, by the class name its row in the level table gives.
struct ClassScene {
    const char* className;
    LevelScenes::Factory scene;
};
const ClassScene kClassScenes[] = {
    {RemPathLevel::kName, RemPathLevel::scene},
    {ThimblesLevel::kName, ThimblesLevel::scene},
    {PairLevel::kName, PairLevel::scene},
    {CalcColorLevel::kName, CalcColorLevel::scene},
    {BoxRunLevel::kName, BoxRunLevel::scene},
    {FindNumLevel::kName, FindNumLevel::scene},
    {CatchSquareLevel::kName, CatchSquareLevel::scene},
    {ChoiseColorLevel::kName, ChoiseColorLevel::scene},
    {TowerLevel::kName, TowerLevel::scene},
    {CalcLevel::kName, CalcLevel::scene},
    {RemSeqLevel::kName, RemSeqLevel::scene},
    {BlinkColorLevel::kName, BlinkColorLevel::scene},
    {DistanceLevel::kName, DistanceLevel::scene},
    {RemPosLevel::kName, RemPosLevel::scene},
    {LineRunLevel::kName, LineRunLevel::scene},
    {BlinkPyramidLevel::kName, BlinkPyramidLevel::scene},
    {VGradientLevel::kName, VGradientLevel::scene},
    {PushBoxLevel::kName, PushBoxLevel::scene},
    {MatchShapeLevel::kName, MatchShapeLevel::scene},
    {DisappearedLevel::kName, DisappearedLevel::scene},
};

// Compares the characters of the names, not their addresses. A name that matches no class gives an
// empty factory, so callers must test the result before calling it. The name must not be null.
LevelScenes::Factory sceneOfClass(const char* className) {
    for (const ClassScene& c : kClassScenes)
        if (std::string_view(c.className) == className)
            return c.scene;
    return {};
}

std::array<LevelScenes::Factory, LevelScenes::kLevelCount>& table() {
    // A local static is built on the first call, so the table does not depend on the order in
    // which global objects are initialised.
    static std::array<LevelScenes::Factory, LevelScenes::kLevelCount> scenes = [] {
        std::array<LevelScenes::Factory, LevelScenes::kLevelCount> byNumber;
        for (int level = 1; level <= LevelScenes::kLevelCount; ++level)
            byNumber[static_cast<size_t>(level - 1)] = sceneOfClass(levelRow(level).className);
        return byNumber;
    }();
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
    // The old factory is moved out before the slot is overwritten, so the caller can put it back
    // later.
    Factory old = std::move(table()[static_cast<size_t>(level - 1)]);
    table()[static_cast<size_t>(level - 1)] = std::move(f);
    return old;
}
