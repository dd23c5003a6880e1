// TrueType fonts: refused, or text drawn (damaged glyphs empty) without a fault.
#include "FuzzInput.h"
#include "engine/internal/TrueTypeFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    auto font = eng::TrueTypeFont::fromBytes(std::vector<unsigned char>(data, data + size));
    if (!font)
        return 0;
    (void)font->hasGlyph(U'A');
    (void)font->rasterize("AB AVWa\ng1\xC3\x85", 24, eng::TextAlign::Center);
    (void)font->rasterize("BA", 7.5f, eng::TextAlign::Right);
    return 0;
}
