#pragma once
// The tables of a TrueType font, checked before the rasteriser may read
// them. stb_truetype follows every offset in the file without looking, so a
// damaged font would make it read far outside the file; this class checks
// the table directory, the bounds of each table, the glyph offsets and every
// glyph outline, and does the character-map and kerning look-ups itself
// with bounds-checked reads.
//
//   std::string why;
//   if (auto tables = eng::FontTables::check(bytes, why)) {
//       int glyph = tables->glyphIndex(U'A');           // 0: the missing-glyph box
//       if (tables->outlineUsable(glyph)) draw(glyph);  // else drawn empty
//   }
//
// The bytes must outlive the tables and stay where they are.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

class FontTables {
  public:
    // Nothing when the bytes are not a TrueType (glyf) font whose tables are
    // all inside the file; `why` then says what is wrong.
    static std::optional<FontTables> check(std::span<const unsigned char> font, std::string& why);

    int glyphCount() const { return m_glyphCount; }
    // The glyph of a code point, 0 when the font has none.
    int glyphIndex(char32_t codePoint) const;
    // Extra advance between two neighbouring glyphs, in font units (GPOS pair
    // adjustments when the font has them, else its kern table).
    int kernAdvance(int first, int second) const;
    // Whether the rasteriser can draw the glyph without reading outside its
    // data: offsets, point data, components (no loops, not too deep, not too
    // many points) and transformed coordinates are checked once and remembered.
    bool outlineUsable(int glyph) const;

  private:
    struct Range {
        size_t offset = 0, length = 0;
    };
    struct Box {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty = true;
        void add(double x, double y);
    };
    // What the rasteriser would make of a glyph: the box of its points and
    // how many of them (components expanded).
    struct Outline {
        Box box;
        size_t points = 0;
    };

    FontTables() = default;
    std::span<const unsigned char> table(Range r) const { return m_font.subspan(r.offset, r.length); }
    std::optional<Outline> outline(int glyph, int depth) const;
    std::optional<Outline> simpleOutline(std::span<const unsigned char> g, int contours) const;
    std::optional<Outline> compositeOutline(std::span<const unsigned char> g, int depth) const;
    int gposAdvance(int first, int second) const;
    int kernTableAdvance(int first, int second) const;

    std::span<const unsigned char> m_font;
    Range m_cmap, m_charMap, m_loca, m_glyf, m_kern, m_gpos;
    int m_glyphCount = 0;
    bool m_longOffsets = false;
    // Per glyph: 0 not yet looked at, 1 usable, 2 damaged; 3 while being looked at.
    mutable std::vector<uint8_t> m_outlineState;
    mutable std::vector<Outline> m_outlines; // for the usable ones
};

} // namespace eng
