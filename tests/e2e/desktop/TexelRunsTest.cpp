#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/sdl/TexelRuns.h"

namespace {

// One row of texels written as characters: '.' clear (0, 0, 0, 0), 'a' a
// texel of alpha 0 that still has a colour, '#' anything else.
std::vector<uint8_t> texelsOf(const std::vector<std::string>& rows) {
    std::vector<uint8_t> rgba;
    for (const std::string& row : rows)
        for (char c : row) {
            const uint8_t t[4] = {static_cast<uint8_t>(c == '.' ? 0 : 9), 0, 0,
                                  static_cast<uint8_t>(c == '#' ? 255 : 0)};
            rgba.insert(rgba.end(), t, t + 4);
        }
    return rgba;
}

std::string runsOf(const sdl::TexelRuns& runs, int y, int from, int to) {
    std::string out;
    runs.eachRun(y, from, to,
                 [&](int x0, int x1) { out += std::to_string(x0) + "-" + std::to_string(x1) + " "; });
    return out;
}

TEST(TexelRuns, ClearStretchesOfThirtyTwoOrMoreAreLeftOutShorterOnesDrawnThrough) {
    const std::string gap32(32, '.'), gap31(31, '.');
    const std::vector<std::string> rows = {
        "##" + gap32 + "##" + gap31 + "##", // a long gap splits, a short one is drawn through
        "...." + gap32 + "a#" + gap31,      // clear texels at either end left out; 'a' has a colour
        std::string(69, '.'),               // nothing at all
        "#" + std::string(68, '#'),
    };
    const std::vector<uint8_t> rgba = texelsOf(rows);
    const sdl::TexelRuns runs(rgba.data(), 69 * 4, 69, 4);
    ASSERT_FALSE(runs.isWhole());
    EXPECT_EQ(runsOf(runs, 0, 0, 69), "0-2 34-69 ");
    EXPECT_EQ(runsOf(runs, 1, 0, 69), "36-38 ");
    EXPECT_EQ(runsOf(runs, 2, 0, 69), "");
    EXPECT_EQ(runsOf(runs, 3, 0, 69), "0-69 ");
    // Cut to the part drawn.
    EXPECT_EQ(runsOf(runs, 0, 1, 40), "1-2 34-40 ");
    EXPECT_EQ(runsOf(runs, 0, 3, 30), "");
}

TEST(TexelRuns, APictureWithNothingToSkipIsOneRunARow) {
    const std::vector<uint8_t> rgba = texelsOf({"##.##", "#####"});
    const sdl::TexelRuns runs(rgba.data(), 5 * 4, 5, 2);
    EXPECT_TRUE(runs.isWhole());
    EXPECT_EQ(runsOf(runs, 0, 1, 4), "1-4 ");
}

} // namespace
