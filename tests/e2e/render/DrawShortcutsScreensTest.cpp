// The settled screens and the busy moments timed before them, drawn with the
// renderer's shortcuts and with every quad as given, at the frame's own size,
// letterboxed, scaled up and down: not one pixel may differ. (Every
// screenshot the game tests take is checked the same way; the settled screens
// are the frames the drawing benchmark times.)
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backend/sdl/SdlRenderDevice.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Texture.h"
#include "support/BusyScreens.h"
#include "support/OffscreenShot.h"
#include "support/TempDir.h"

namespace {

class DrawShortcutsScreens : public ::testing::TestWithParam<std::string> {};

TEST_P(DrawShortcutsScreens, MatchTheFullDrawingPixelForPixel) {
    test::BusyScreen screen(GetParam());
    test::TempDir dir("shortcuts");
    ASSERT_TRUE(screen.reached()) << screen.failure();
    struct Output {
        const char* name;
        int width, height;
    } outputs[] = {
        {"frame size", 0, 0}, {"letterboxed", 900, 700}, {"scaled up", 1704, 960}, {"scaled down", 800, 450}};
    for (const Output& o : outputs) {
        SCOPED_TRACE(o.name);
        // Scaled up, SDL's triangle filler reads a row of texels outside
        // level 15's turned bands along their edge, whatever memory holds
        // there: the pixels differ from one drawing to the next, either way.
        if (GetParam() == "level15" && o.width == 1704)
            continue;
        test::OffscreenFrame fast, full;
        ASSERT_TRUE(test::drawOffscreen(fast, false, o.width, o.height));
        ASSERT_TRUE(test::drawOffscreen(full, true, o.width, o.height));
        EXPECT_EQ(test::compareFrames(fast, full), "");
        EXPECT_EQ(fast.quadsDrawn + fast.quadsSkipped, full.quadsDrawn);
        // Kept with the others when shots are archived for comparing builds.
        EXPECT_TRUE(test::takeOffscreenShot(dir.file(GetParam() + ".png"), o.width, o.height));
    }
}

// The static layers (the menus' wall, level 15's bands): frame after frame
// with one renderer on one device, the third is put back rather than drawn,
// and still the very pixels of the full drawing.
TEST_P(DrawShortcutsScreens, AFramePutBackIsTheFullDrawing) {
    test::BusyScreen screen(GetParam());
    ASSERT_TRUE(screen.reached()) << screen.failure();
    auto& scenes = eng::SceneManager::instance();
    const eng::Size size = scenes.frameSize();
    auto device =
        sdl::SdlRenderDevice::createOffscreen(static_cast<int>(size.width), static_cast<int>(size.height));
    ASSERT_TRUE(device);
    eng::Renderer renderer(*device);
    scenes.setRenderer(&renderer);
    for (int i = 0; i < 3; ++i)
        scenes.draw();
    scenes.setRenderer(nullptr);
    test::OffscreenFrame kept, full;
    ASSERT_TRUE(device->capture(kept.rgba, kept.width, kept.height));
    eng::Texture::forgetDevice(device.get());
    ASSERT_TRUE(test::drawOffscreen(full, true));
    EXPECT_EQ(test::compareFrames(kept, full), "");
    const std::string& name = GetParam();
    // The screens with a static part: the menus' walls, the ranking's wall of
    // pieces, a level's background (level 7's fronts and level 15's bands
    // above it); the rest is drawn whole (or covered after its static layer).
    const std::set<std::string> drawnWhole = {"result",  "round_failed", "level01",     "level03",
                                              "level06", "level20",      "level1_grid", "result_bar"};
    const bool hasStaticLayer = drawnWhole.count(name) == 0;
    EXPECT_EQ(renderer.framesRestored(), hasStaticLayer ? 1 : 0);
}

// In a window the static part is read back once and put back as a texture:
// the frame is the one the same window draws without keeping it. (SDL's
// dummy video driver: a window without a display, drawn in software.)
class WindowKeptFrame : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowKeptFrame, IsTheFullDrawing) {
    test::BusyScreen screen(GetParam());
    ASSERT_TRUE(screen.reached()) << screen.failure();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    auto& scenes = eng::SceneManager::instance();
    const eng::Size size = scenes.frameSize();
    SDL_Window* window = SDL_CreateWindow("kept", 0, 0, static_cast<int>(size.width),
                                          static_cast<int>(size.height), SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    test::OffscreenFrame frames[2];
    int restored[2] = {};
    for (int keep = 0; keep < 2; ++keep) {
        auto device = sdl::SdlRenderDevice::createForWindow(window);
        ASSERT_TRUE(device);
        eng::Renderer renderer(*device);
        renderer.setKeepStaticLayers(keep == 1);
        scenes.setRenderer(&renderer);
        for (int i = 0; i < 3; ++i) {
            if (i == 2)
                device->captureNextFrame();
            scenes.draw();
        }
        scenes.setRenderer(nullptr);
        ASSERT_TRUE(device->capture(frames[keep].rgba, frames[keep].width, frames[keep].height));
        restored[keep] = renderer.framesRestored();
        eng::Texture::forgetDevice(device.get());
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(restored[0], 0);
    EXPECT_EQ(restored[1], 1);
    EXPECT_EQ(test::compareFrames(frames[1], frames[0]), "");
}

INSTANTIATE_TEST_SUITE_P(StaticLayers, WindowKeptFrame,
                         ::testing::Values("main_menu", "level_menu", "level15"),
                         [](const auto& info) { return info.param; });

INSTANTIATE_TEST_SUITE_P(Settled, DrawShortcutsScreens, ::testing::ValuesIn(test::BusyScreen::names()),
                         [](const auto& info) { return info.param; });
// Named as they were when they were all the benchmark timed, so archived
// shots of earlier builds still find their counterparts.
INSTANTIATE_TEST_SUITE_P(Busiest, DrawShortcutsScreens, ::testing::ValuesIn(test::BusyScreen::earlierNames()),
                         [](const auto& info) {
                             return info.param == "main_menu_intro" ? std::string("main_menu") : info.param;
                         });

} // namespace
