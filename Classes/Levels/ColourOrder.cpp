/*
 * Keeps the colours in an array of fixed size and limits each count to that size, so too large or
 * negative a count is harmless.
 */
#include "Levels/ColourOrder.h"

#include <algorithm>
#include <utility>

#include "engine/Random.h"

namespace {
size_t clampCount(int count, size_t size) {
    return static_cast<size_t>(std::clamp(count, 0, static_cast<int>(size)));
}
} // namespace

void ColourOrder::drawNew(int count) {
    const size_t n = clampCount(count, m_green.size());
    for (size_t i = 0; i < n; ++i)
        m_green[i] = static_cast<int>(eng::arc4random() % 2);
}

void ColourOrder::shuffleColors(int count) {
    const size_t n = clampCount(count, m_green.size());
    // For n = 4, i takes the values 3, 2 and 1; for 0 or 1 the loop body never runs.
    for (size_t i = n; i-- > 1;) {
        const size_t j = eng::arc4random() % (i + 1);
        if (j != i)
            std::swap(m_green[j], m_green[i]);
    }
}

// An index out of range gives false, the same as red.
bool ColourOrder::isGreen(int index) const {
    return index >= 0 && static_cast<size_t>(index) < m_green.size() &&
           m_green[static_cast<size_t>(index)] == 1;
}

int ColourOrder::greens(int count) const {
    const size_t n = clampCount(count, m_green.size());
    return static_cast<int>(std::count(m_green.begin(), m_green.begin() + static_cast<long>(n), 1));
}
