/*
 * Draws the running scene into memory on an offscreen SDL device, with the drawing shortcuts and
 * again without them, compares the two and writes the first as a PNG. The device is shared by all
 * calls and replaced when the size asked for changes. The scene manager's renderer is swapped for
 * the length of a drawing and then put back.
 */
#include "OffscreenShot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "backend/sdl/SdlRenderDevice.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Texture.h"
#include "engine/resources/Image.h"

namespace test {

namespace {
// One device kept from shot to shot, so the textures stay uploaded (and
// their decoded pixels freed) as they do in the program.
sdl::SdlRenderDevice* deviceOfSize(int w, int h) {
    static std::unique_ptr<sdl::SdlRenderDevice> device;
    if (device && device->width() == w && device->height() == h)
        return device.get();
    // Textures have to let go of the old device while it still exists, since the assignment below
    // destroys it.
    if (device)
        eng::Texture::forgetDevice(device.get());
    device = sdl::SdlRenderDevice::createOffscreen(w, h);
    return device.get();
}
// <suite>.<test>.<n>.png, n counting the current test's shots.
void archive(const OffscreenFrame& shot) {
    // Does nothing when the variable is unset or empty, or when no test is running.
    const char* dir = std::getenv("ZINTARA_SHOT_ARCHIVE");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!dir || !*dir || !info)
        return;
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterised tests contain slashes, which would otherwise act as folders:
    // "Sizes/Shot.Draws/0" gives "Sizes_Shot.Draws_0.0.png" for its first shot.
    for (char& c : name)
        if (c == '/')
            c = '_';
    static std::map<std::string, int> counts;
    name += "." + std::to_string(counts[name]++) + ".png";
    std::filesystem::create_directories(dir);
    eng::writePng((std::filesystem::path(dir) / name).string(), shot.rgba.data(), shot.width, shot.height);
}
} // namespace

bool drawOffscreen(OffscreenFrame& out, bool drawEverything, int widthPx, int heightPx) {
    auto& sm = eng::SceneManager::instance();
    eng::Size frame = sm.frameSize();
    // One missing measure drops both: 800 by 0 gives the frame's own size.
    if (widthPx <= 0 || heightPx <= 0) {
        widthPx = static_cast<int>(frame.width);
        heightPx = static_cast<int>(frame.height);
    }
    sdl::SdlRenderDevice* device = deviceOfSize(widthPx, heightPx);
    if (!device)
        return false;
    // The full drawing is SDL's own throughout, our blending loops included.
    device->setOwnBlending(!drawEverything);
    eng::Renderer renderer(*device);
    renderer.setDrawEverything(drawEverything);
    // The renderer is local to this call, so the manager must get its previous one back before the
    // return, or it would keep a dangling pointer.
    eng::Renderer* previous = sm.renderer();
    sm.setRenderer(&renderer);
    sm.draw();
    sm.setRenderer(previous);
    out.drawCalls = renderer.drawCalls();
    out.quadsDrawn = renderer.quadsDrawn();
    out.quadsSkipped = renderer.quadsSkipped();
    std::vector<uint8_t> rgba;
    if (!device->capture(rgba, out.width, out.height))
        return false;
    out.rgba.assign(rgba.begin(), rgba.end());
    return true;
}

std::string compareFrames(const OffscreenFrame& a, const OffscreenFrame& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size())
        return "the sizes differ";
    size_t differ = 0, first = 0;
    // Steps by pixel, four bytes each; alpha is not compared.
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) {
            if (differ++ == 0)
                first = i;
        }
    if (differ == 0)
        return {};
    // With a width of 4, a first difference at byte 24 is pixel 6, reported as (2, 1).
    const size_t px = first / 4;
    return std::to_string(differ) + " pixels differ, the first at (" + std::to_string(px % a.width) + ", " +
           std::to_string(px / a.width) + "): " + std::to_string(a.rgba[first]) + "," +
           std::to_string(a.rgba[first + 1]) + "," + std::to_string(a.rgba[first + 2]) + " against " +
           std::to_string(b.rgba[first]) + "," + std::to_string(b.rgba[first + 1]) + "," +
           std::to_string(b.rgba[first + 2]);
}

// No frame is run between the two drawings, so both show the scene at the same game time.
bool takeOffscreenShot(const std::string& pngPath, int widthPx, int heightPx) {
    OffscreenFrame shot, reference;
    if (!drawOffscreen(shot, false, widthPx, heightPx) || !drawOffscreen(reference, true, widthPx, heightPx))
        return false;
    // ADD_FAILURE marks the test as failed without leaving the function, so the differing picture
    // is still archived and written for inspection.
    if (std::string diff = compareFrames(shot, reference); !diff.empty())
        ADD_FAILURE() << "The drawing shortcuts changed " << pngPath << ": " << diff;
    archive(shot);
    return eng::writePng(pngPath, shot.rgba.data(), shot.width, shot.height);
}

} // namespace test
