#pragma once
// Where each row of a picture has texels other than (0, 0, 0, 0). Blended,
// added or multiplied (SDL's modes), such a texel leaves the target as it is,
// so only the runs between them need drawing: most of a frame's or a glow's
// picture is often clear.
//
//   TexelRuns runs(rgba, w * 4, w, h);
//   runs.eachRun(y, 0, w, [&](int x0, int x1) { /* texels x0..x1-1 of row y */ });
#include <algorithm>
#include <cstdint>
#include <vector>

namespace sdl {

class TexelRuns {
  public:
    TexelRuns() = default;
    // Straight-alpha RGBA texels, rows `pitch` bytes apart.
    TexelRuns(const uint8_t* rgba, int pitch, int width, int height);

    // No clear texels worth skipping: every row is one run.
    bool isWhole() const { return m_rowStart.empty(); }
    // Calls draw(x0, x1) for each run of row y within [from, to), in order;
    // a picture with no clear texels is one run a row.
    template <class Draw> void eachRun(int y, int from, int to, Draw&& draw) const {
        if (m_rowStart.empty()) {
            if (from < to)
                draw(from, to);
            return;
        }
        for (uint32_t i = m_rowStart[y]; i < m_rowStart[y + 1]; ++i) {
            const int x0 = std::max(m_runs[i].x0, from), x1 = std::min(m_runs[i].x1, to);
            if (x0 < x1)
                draw(x0, x1);
        }
    }

  private:
    // Clear stretches shorter than this are drawn through: a run costs a call.
    static constexpr int kShortestGap = 32;
    struct Run {
        int x0, x1;
    };
    std::vector<Run> m_runs;
    std::vector<uint32_t> m_rowStart; // row y's runs: [m_rowStart[y], m_rowStart[y + 1])
};

} // namespace sdl
