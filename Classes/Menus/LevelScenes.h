#pragma once
// The scene of each of the twenty levels, by level number, in the table in
// LevelScenes.cpp.
#include <functional>

#include "engine/Scene.h"

class LevelScenes {
  public:
    using Factory = std::function<eng::RefPtr<eng::Scene>()>;
    static constexpr int kLevelCount = 20;

    LevelScenes() = delete;

    // Empty for a level outside 1..20.
    static Factory factory(int level);
    // Puts another scene in a level's place and returns what was there
    // (tests open stand-in levels this way); an empty factory closes it.
    static Factory replace(int level, Factory factory);
};
