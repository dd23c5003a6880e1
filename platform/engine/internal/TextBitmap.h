#pragma once
// The result of rasterising a TrueType text: an 8-bit coverage bitmap whose
// size is the laid-out text size, plus the metrics used to lay it out.
// Produced by TrueTypeFont::rasterize; all values are in pixels.
#include <cstddef>
#include <vector>

namespace eng {

enum class TextAlign { Left, Center, Right };

struct TextBitmap {
    int width = 0;                    // widest line's advance, rounded up
    int height = 0;                   // lines * (ascent + descent) + (lines - 1) * lineGap, rounded up
    std::vector<unsigned char> alpha; // width * height coverage, top row first

    int lines = 0;        // 0 for empty text
    float ascent = 0;     // above the baseline
    float descent = 0;    // below the baseline (positive)
    float lineGap = 0;    // extra space between lines
    float lineHeight = 0; // baseline to baseline: ascent + descent + lineGap
    float baseline = 0;   // top of the bitmap to the first line's baseline (= ascent)

    unsigned char at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

} // namespace eng
