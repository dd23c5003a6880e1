// The zone band of level 17 is multiplied onto what lies beneath it (the
// colour beneath times the band's colour, its opacity playing no part). The
// program draws it alike in a window (an accelerated renderer under Xvfb)
// and offscreen (the software renderer of --headless): walked to the level
// from the main menu, both screenshots show the wall 230 / 255 as bright
// inside the band as beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "ProgramRun.h"
#include "engine/resources/Image.h"
#include "engine/store/SqliteStore.h"

namespace {

// Main menu: Play; level menu: Next (the pro levels); 17; below the panel.
const char* kScript = "wait 4\n"
                      "tap 568 320\n"
                      "wait 2.5\n"
                      "tap 1010 65\n"
                      "wait 2.5\n"
                      "tap 823 320\n"
                      "wait 3\n"
                      "tap 568 40\n"
                      // The zone has opened; the line is still low.
                      "wait 4.5\n"
                      "screenshot %s\n";

std::optional<eng::Image> load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return eng::Image::decode(bytes);
}

// Red, green and blue of a pixel, design coordinates (origin bottom left).
std::vector<int> pixel(const eng::Image& img, int x, int y) {
    const size_t i = (static_cast<size_t>(img.height - 1 - y) * static_cast<size_t>(img.width) + x) * 4;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

class ZoneBandDraw : public ::testing::Test {
  protected:
    // A record past the first-run warning with every level open, so the
    // level menu takes the tap on 17.
    std::string prepareRecord(const std::string& name) {
        const std::string data = dir.file(name);
        auto record = eng::SqliteStore::open(data);
        record->setBool("warningPresent", true);
        record->setInt("levelsCount", 20);
        return data;
    }

    // Runs the walk to level 17 and checks the band in its screenshot.
    void expectBandMultiplied(const std::string& mode, const std::string& flags, const std::string& prefix) {
        const std::string shot = dir.file(mode + ".png");
        std::string script(kScript);
        script.replace(script.find("%s"), 2, shot);
        const std::string args = flags + " --script " + dir.write(mode + ".txt", script) +
                                 " --resources " ZINTARA_RESOURCE_ROOT " --seed 7 --data-dir " +
                                 prepareRecord(mode + "-data") + " --log " + dir.file(mode + ".log");
        const desktoptest::ProgramRun run = desktoptest::runProgram(args, prefix);
        ASSERT_EQ(run.status, 0) << run.output;
        const auto img = load(shot);
        ASSERT_TRUE(img) << "no screenshot";
        ASSERT_EQ(img->width, 1136);
        ASSERT_EQ(img->height, 640);
        // Plain wall between the grid lines: at 480 inside the band (160 high
        // in round 1, centred at 480), at 300 outside it.
        const std::vector<int> inside = pixel(*img, 60, 480);
        const std::vector<int> beside = pixel(*img, 60, 300);
        for (int c = 0; c < 3; ++c) {
            EXPECT_GT(beside[c], 200) << "the wall, channel " << c;
            EXPECT_NEAR(inside[c], beside[c] * 230 / 255, 3) << "channel " << c;
        }
    }

    desktoptest::ScratchDir dir;
};

TEST_F(ZoneBandDraw, OffscreenRendererMultipliesTheBand) {
    expectBandMultiplied("headless", "--headless", "");
}

TEST_F(ZoneBandDraw, WindowRendererMultipliesTheBand) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    // As in the other window runs: a dummy sound output, and leaks checked
    // on the headless run only.
    expectBandMultiplied("window", "", "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a");
}

} // namespace
