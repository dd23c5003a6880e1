/*
 * Scans a picture once, row by row, into one flat list of runs and an index of where each row's
 * begin, so drawing needn't test texels again.
 */
#include "backend/sdl/TexelRuns.h"

#include <cstring>

namespace sdl {

TexelRuns::TexelRuns(const uint8_t* rgba, int pitch, int width, int height) {
    auto clearAt = [&](int x, int y) {
        uint32_t w;
        std::memcpy(
            &w, rgba + static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x) * 4, 4);
        // Colour under zero alpha still counts as drawn: multiply scales the target by c + 255 -
        // a, so it would brighten it.
        return w == 0;
    };
    size_t drawn = 0;
    m_rowStart.reserve(static_cast<size_t>(height) + 1);
    for (int y = 0; y < height; ++y) {
        m_rowStart.push_back(static_cast<uint32_t>(m_runs.size()));
        int x = 0;
        while (x < width) {
            while (x < width && clearAt(x, y))
                ++x;
            if (x == width)
                break;
            const int run = x;
            // The run goes on through clear stretches too short to skip.
            int end = x;
            while (x < width) {
                if (!clearAt(x, y)) {
                    end = ++x;
                    continue;
                }
                const int gap = x;
                while (x < width && clearAt(x, y))
                    ++x;
                // With texels at 0..9 and 30..39 of 100, the 20 clear ones between are bridged and
                // the tail dropped: {0, 40}.
                if (x - gap >= kShortestGap || x == width)
                    break;
            }
            m_runs.push_back({run, end});
            drawn += static_cast<size_t>(end - run);
        }
    }
    // Closes the last row, whose end eachRun reads at y + 1.
    m_rowStart.push_back(static_cast<uint32_t>(m_runs.size()));
    // Bridged gaps count as drawn, so short inner gaps alone still leave the picture whole.
    if (drawn == static_cast<size_t>(width) * static_cast<size_t>(height)) {
        m_runs.clear();
        m_rowStart.clear();
    }
    m_runs.shrink_to_fit();
    m_rowStart.shrink_to_fit();
}

} // namespace sdl
