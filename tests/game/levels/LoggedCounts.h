#pragma once
// The counts a colour-counting level (4 or 12) is about to ask for, from its
// log line "red = %d, green = %d": what a test compares its own eyes with.
#include <cstdio>

#include "support/GameDriver.h"

namespace levels {

// The last such line; false when there is none yet.
inline bool loggedCounts(const test::GameDriver& game, int& red, int& green) {
    for (auto it = game.logLines().rbegin(); it != game.logLines().rend(); ++it)
        if (std::sscanf(it->c_str(), "red = %d, green = %d", &red, &green) == 2)
            return true;
    return false;
}

} // namespace levels
