#pragma once
// The scene of each level, by level number: the level table names each
// level's class, LevelScenes.cpp knows how to make each class's scene.
#include <functional>

#include "LevelTable.h"
#include "engine/Scene.h"

class LevelScenes {
  public:
    using Factory = std::function<eng::RefPtr<eng::Scene>()>;
    static constexpr int kLevelCount = ::kLevelCount;

    LevelScenes() = delete;

    // Empty for a level outside 1..kLevelCount.
    static Factory factory(int level);
    // Puts another scene in a level's place and returns what was there
    // (tests open stand-in levels this way); an empty factory closes it.
    static Factory replace(int level, Factory factory);
};
