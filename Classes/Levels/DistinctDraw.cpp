/*
 * Builds lists of random values without repeats by drawing again whenever a value is already in
 * the list.
 */
#include "Levels/DistinctDraw.h"

#include <algorithm>

#include "engine/Random.h"

std::vector<int> drawDistinct(int count, const std::function<int()>& draw) {
    std::vector<int> values;
    values.reserve(static_cast<size_t>(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        int v = draw();
        // Loops for ever if draw() can give fewer than count different values.
        while (std::find(values.begin(), values.end(), v) != values.end())
            v = draw();
        values.push_back(v);
    }
    return values;
}

std::vector<int> drawPlaces(int count) {
    if (count <= 0)
        return {};
    const auto n = static_cast<uint32_t>(count);
    return drawDistinct(count, [n] { return static_cast<int>(eng::arc4random() % n); });
}
