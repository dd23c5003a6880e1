#pragma once
#include <string>
#include <vector>

namespace test {
// Draws the running scene on an offscreen software device and writes it as
// PNG: of the frame's pixel size, or of the size given (a resized window,
// letterboxed). The stage's own renderer (if any) is left as it was.
//
// Every shot is drawn twice, with the renderer's shortcuts and the device's
// own blending, and with every quad handed over as given to SDL's drawing; a
// pixel that differs fails the test.
//
// With ZINTARA_SHOT_ARCHIVE=DIR in the environment every shot is also kept
// there as <test>.<n>.png, so two builds' shots can be compared
// (tests/e2e/render/ShotArchiveTest.cpp).
bool takeOffscreenShot(const std::string& pngPath, int widthPx = 0, int heightPx = 0);

struct OffscreenFrame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    int drawCalls = 0, quadsDrawn = 0, quadsSkipped = 0;
};
// The running scene drawn offscreen, with or without the shortcuts.
bool drawOffscreen(OffscreenFrame& out, bool drawEverything, int widthPx = 0, int heightPx = 0);
// "" when the frames match, else how many pixels differ and the first one.
std::string compareFrames(const OffscreenFrame& a, const OffscreenFrame& b);
} // namespace test
