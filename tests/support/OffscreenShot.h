#pragma once
#include <string>

namespace test {
// Draws the running scene on an offscreen software device and writes it as
// PNG: of the frame's pixel size, or of the size given (a resized window,
// letterboxed). The stage's own renderer (if any) is left as it was.
bool takeOffscreenShot(const std::string& pngPath, int widthPx = 0, int heightPx = 0);
} // namespace test
