#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "ProgramRun.h"
#include "engine/resources/Image.h"
#include "engine/store/SqliteStore.h"

namespace {

std::optional<eng::Image> readPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return eng::Image::decode(bytes);
}

// Width and height of a PNG, or 0 x 0 when it is missing or unreadable.
std::pair<int, int> pngSize(const std::string& path) {
    auto img = readPng(path);
    return img ? std::pair(img->width, img->height) : std::pair(0, 0);
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char* kScript = "wait 0.5\n"
                      "tap 480 360\n"
                      "background\n"
                      "wait 0.2\n"
                      "foreground\n"
                      "screenshot %s\n";

std::string scriptFor(const desktoptest::ScratchDir& dir, const std::string& shot) {
    std::string text(kScript);
    text.replace(text.find("%s"), 2, shot);
    return dir.write("play.txt", text);
}

std::string commonArgs(const desktoptest::ScratchDir& dir) {
    return "--resources " ZINTARA_RESOURCE_ROOT " --seed 7 --data-dir " + dir.file("data") + " --log " +
           dir.file("log.txt");
}

TEST(DesktopRun, HeadlessScriptTapsAndTakesAScreenshotOfTheFrame) {
    desktoptest::ScratchDir dir;
    std::string shot = dir.file("shot.png");
    auto run = desktoptest::runProgram("--headless --size 1024x768 --script " + scriptFor(dir, shot) + " " +
                                       commonArgs(dir));
    EXPECT_EQ(run.status, 0) << run.output << readText(dir.file("log.txt"));
    EXPECT_EQ(pngSize(shot), std::pair(1024, 768));
    // The player's record was opened where it was asked to be.
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/player.sqlite")));
}

// A first run: the notice's OK, Play, a locked level, level 1; then the
// back key steps out of the level and the menus and closes the game.
const char* kBackScript = "wait 5\n"
                          "tap 568 143\n"
                          "wait 1.5\n"
                          "tap 568 320\n"
                          "wait 3\n"
                          "tap 440 384\n"
                          "wait 1\n"
                          "tap 248 384\n"
                          "wait 3\n"
                          "back\n"
                          "wait 2\n"
                          "back\n"
                          "wait 3\n"
                          "back\n"
                          "wait 3\n"
                          "back\n"
                          "wait 3\n"
                          "screenshot %s\n";

TEST(DesktopRun, HeadlessVerboseLogsEverySoundAndEscStepsBackToTheEnd) {
    desktoptest::ScratchDir dir;
    std::string text(kBackScript);
    text.replace(text.find("%s"), 2, dir.file("never.png"));
    auto run = desktoptest::runProgram("--headless --verbose --script " + dir.write("back.txt", text) + " " +
                                       commonArgs(dir));
    const std::string log = readText(dir.file("log.txt"));
    EXPECT_EQ(run.status, 0) << run.output << log;
    EXPECT_NE(log.find("Music: menu_loop.mp3"), std::string::npos) << log;
    EXPECT_NE(log.find("Sound: error.mp3"), std::string::npos) << "the locked level\n" << log;
    EXPECT_NE(log.find("Sound: menu_down.mp3"), std::string::npos) << "the panel came down\n" << log;
    EXPECT_NE(log.find("Menu button pressed."), std::string::npos) << log;
    // The last back closed the game before the screenshot.
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.png")));
}

// Sounds and Music switched off in the settings: the same walk logs no sound at all.
TEST(DesktopRun, HeadlessVerboseLogsNoSoundWithSoundsAndMusicOff) {
    desktoptest::ScratchDir dir;
    {
        auto record = eng::SqliteStore::open(dir.file("data"));
        record->setBool("effectsOn", false);
        record->setBool("musicOn", false);
    }
    std::string text(kBackScript);
    text.replace(text.find("%s"), 2, dir.file("never.png"));
    auto run = desktoptest::runProgram("--headless --verbose --script " + dir.write("back.txt", text) + " " +
                                       commonArgs(dir));
    const std::string log = readText(dir.file("log.txt"));
    EXPECT_EQ(run.status, 0) << run.output << log;
    EXPECT_NE(log.find("Menu button pressed."), std::string::npos) << "the same walk\n" << log;
    EXPECT_EQ(log.find("Sound:"), std::string::npos) << log;
    EXPECT_EQ(log.find("Music:"), std::string::npos) << log;
}

// A frame of 1200 x 400 shows the 1136 x 640 design area at 710 x 400 with
// bars left and right: on the window's renderer and on the headless one the
// bars stay black, the menu's wide white ground and its blocks inside.
TEST(DesktopRun, LetterboxBarsStayPlainOnBothRenderers) {
    const bool xvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    for (bool window : {false, true}) {
        if (window && !xvfb)
            continue;
        SCOPED_TRACE(window ? "window" : "headless");
        desktoptest::ScratchDir dir;
        const std::string shot = dir.file("wide.png");
        const std::string script = dir.write("wide.txt", "wait 4\nscreenshot " + shot + "\n");
        auto run = desktoptest::runProgram(
            std::string(window ? "" : "--headless ") + "--size 1200x400 --script " + script + " " +
                commonArgs(dir),
            window ? "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a" : "");
        ASSERT_EQ(run.status, 0) << run.output << readText(dir.file("log.txt"));
        auto image = readPng(shot);
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->width, 1200);
        auto at = [&](int x, int y) {
            const unsigned char* p = &image->pixels[static_cast<size_t>((y * image->width + x) * 4)];
            return p[0] + p[1] + p[2];
        };
        int drawnInBars = 0;
        for (int y = 0; y < 400; y += 3)
            for (int x : {0, 60, 120, 180, 240, 960, 1020, 1080, 1140, 1199})
                drawnInBars += at(x, y) > 0 ? 1 : 0;
        EXPECT_EQ(drawnInBars, 0);
        EXPECT_GT(at(600, 200), 0) << "the menu inside";
    }
}

TEST(DesktopRun, WindowUnderXvfbRunsAScript) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    desktoptest::ScratchDir dir;
    std::string shot = dir.file("window.png");
    // The dummy audio driver gives the mixer an output on a machine without sound.
    // The X and GL client libraries keep allocations for the life of the
    // process; under the leak checker those would fail the run, so leaks are
    // checked on the headless run only.
    auto run = desktoptest::runProgram("--script " + scriptFor(dir, shot) + " " + commonArgs(dir),
                                       "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a");
    EXPECT_EQ(run.status, 0) << run.output << readText(dir.file("log.txt"));
    EXPECT_EQ(pngSize(shot), std::pair(1136, 640));
}

} // namespace
