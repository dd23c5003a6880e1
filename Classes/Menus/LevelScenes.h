#pragma once
// The scene of each of the twenty levels, by level number. A level that
// exists puts its scene() into the table in LevelScenes.cpp (its include and
// one line); a level without an entry cannot be opened yet.
#include <functional>

#include "engine/Scene.h"

class LevelScenes {
  public:
    using Factory = std::function<eng::RefPtr<eng::Scene>()>;
    static constexpr int kLevelCount = 20;

    LevelScenes() = delete;

    // Empty for a level outside 1..20 or one that is not built.
    static Factory factory(int level);
    // Puts another scene in a level's place and returns what was there
    // (tests open stand-in levels this way); an empty factory closes it.
    static Factory replace(int level, Factory factory);
};
