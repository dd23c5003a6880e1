#pragma once
#include <string>

namespace test {
// Draws the running scene on an offscreen software device of the frame's
// pixel size and writes it as PNG. The stage's own renderer (if any) is left
// as it was.
bool takeOffscreenShot(const std::string& pngPath);
} // namespace test
