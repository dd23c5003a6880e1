#pragma once
// A bitmap font's metrics, read from an AngelCode text .fnt.
//
//   if (auto font = eng::loadFnt("Font_30pt.fnt")) {
//       const eng::FntGlyph* g = font->glyph('A');
//       int kern = font->kerning('A', 'V');   // added to the advance between them
//   }
//
// Glyph rectangles are pixels in the page image, top-left origin.
#include "engine/resources/ResourcePath.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

struct FntGlyph {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0; // in the page image
    int xoffset = 0, yoffset = 0;            // from the pen position / top of the line
    int xadvance = 0;
    int page = 0;
};

struct FntData {
    std::string face;
    int size = 0;
    int lineHeight = 0, base = 0;                // base: top of the line to the baseline
    int scaleW = 0, scaleH = 0;                  // page image size
    std::vector<std::string> pages;              // image file name by page id
    std::unordered_map<int, FntGlyph> glyphs;    // by code point
    std::map<std::pair<int, int>, int> kernings; // (first, second) -> amount

    const FntGlyph* glyph(int id) const;
    int kerning(int first, int second) const; // 0 when the pair has none
};

// Nothing when the text has no "common" line (logged, naming `source`).
// Unknown lines and keys are ignored; values may be quoted; CRLF is fine.
std::optional<FntData> parseFnt(std::string_view text, std::string_view source = {});
// Reads and parses a resource; failures are reported through `res` as a "bitmap font".
std::optional<FntData> loadFnt(std::string_view name, ResourcePath& res = ResourcePath::shared());

} // namespace eng
