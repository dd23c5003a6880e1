#pragma once
// A TrueType font of three glyphs built in memory, small enough to damage
// by hand in tests and to seed the font fuzzer:
//   glyph 0  the missing-glyph box, empty
//   glyph 1  'A', a square from (100,0) to (500,700)
//   glyph 2  'B', glyph 1 moved 50 units right (a composite)
// 1000 units per em, ascent 800, descent 200, every advance 600, and a kern
// pair A-B of -100.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace test {

class TinyFont {
  public:
    static std::vector<unsigned char> build();
    // Where a table starts in build()'s bytes (its directory entry says so).
    static size_t tableOffset(const std::vector<unsigned char>& font, const char (&tag)[5]);
    // Big-endian writes into a font, for damaging it.
    static void put16(std::vector<unsigned char>& font, size_t at, uint16_t value);
    static void put32(std::vector<unsigned char>& font, size_t at, uint32_t value);
};

} // namespace test
