// Bitmap fonts: glyph values within what a label can lay out, or nothing.
#include "FuzzInput.h"
#include "engine/internal/FntData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    if (auto font = eng::parseFnt(fuzz::text(data, size), "fuzz.fnt")) {
        long long pen = 0;
        for (const auto& [id, g] : font->glyphs)
            pen += g.xadvance + g.xoffset + font->kerning(id, id);
        (void)pen;
    }
    return 0;
}
