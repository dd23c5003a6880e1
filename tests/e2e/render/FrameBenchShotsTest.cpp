// The drawing benchmark must time what a player sees: the frame it writes
// for each screen (bench_frame_bench --shots, one timed frame of each) is
// the game's own screenshot of the same moment, pixel for pixel, and the
// moment is the settled screen the name promises.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "HostCalls.h"
#include "engine/resources/Image.h"
#include "support/BusyScreens.h"
#include "support/TempDir.h"
#include "support/bots/FrameMoves.h"

namespace {

std::optional<eng::Image> readPng(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return eng::Image::decode(bytes);
}

class FrameBenchShots : public ::testing::TestWithParam<std::string> {};

// The benchmark of one screen, one timed frame, its shot written into `dir`.
int benchOneFrame(const std::string& screen, const test::TempDir& dir) {
    const std::string command = std::string(ZINTARA_BINARY_DIR) + "/bench/bench_frame_bench --shots " +
                                dir.str() + " --benchmark_min_time=0 --benchmark_filter='^BM_" + screen +
                                "$' >" + dir.file("bench.log") + " 2>&1";
    return std::system(command.c_str());
}

// Distinct colours of a frame, up to `enough`.
size_t colours(const eng::Image& img, size_t enough) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i + 3 < img.pixels.size() && seen.size() < enough; i += 4)
        seen.insert(img.pixels[i] | img.pixels[i + 1] << 8 | img.pixels[i + 2] << 16);
    return seen.size();
}

TEST_P(FrameBenchShots, AreTheGamesOwnScreenshotsOfTheSameMoment) {
    const std::string name = GetParam();
    test::TempDir dir("bench-shots");
    if (benchOneFrame(name, dir) != 0) {
        std::ifstream log(dir.file("bench.log"));
        FAIL() << "the benchmark failed:\n" << std::string(std::istreambuf_iterator<char>(log), {});
    }
    const auto benched = readPng(dir.file(name + ".png"));
    ASSERT_TRUE(benched.has_value()) << "no shot of " << name;

    test::BusyScreen screen(name);
    ASSERT_TRUE(screen.reached()) << screen.failure();
    const std::string own = dir.file(name + ".game.png");
    ASSERT_TRUE(screen.game().screenshot(own));
    const auto shot = readPng(own);
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(benched->width, shot->width);
    ASSERT_EQ(benched->height, shot->height);
    size_t differ = 0;
    for (size_t i = 0; i < shot->pixels.size(); ++i)
        differ += benched->pixels[i] != shot->pixels[i];
    EXPECT_EQ(differ, 0u) << "the benchmark timed another frame than the game shows";

    // Not an empty stage: a settled screen has its pictures and words.
    EXPECT_GT(colours(*shot, 64), 63u);
    if (name == "round_failed") {
        EXPECT_TRUE(test::waitForRoundFailed(screen.game(), 0.1));
    } else if (name == "result") {
        EXPECT_TRUE(test::resultShown(screen.game()));
    }
}

INSTANTIATE_TEST_SUITE_P(Settled, FrameBenchShots, ::testing::ValuesIn(test::BusyScreen::names()),
                         [](const auto& info) { return info.param; });

} // namespace
