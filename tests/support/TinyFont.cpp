#include "TinyFont.h"

#include <cstring>
#include <string>
#include <utility>

namespace test {

namespace {

using Bytes = std::vector<unsigned char>;

void add16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<unsigned char>(v >> 8));
    b.push_back(static_cast<unsigned char>(v));
}
void add32(Bytes& b, uint32_t v) {
    add16(b, static_cast<uint16_t>(v >> 16));
    add16(b, static_cast<uint16_t>(v));
}

Bytes head() {
    Bytes b;
    add32(b, 0x00010000); // version
    add32(b, 0x00010000); // revision
    add32(b, 0);          // checksum adjustment
    add32(b, 0x5F0F3CF5); // magic
    add16(b, 0);          // flags
    add16(b, 1000);       // units per em
    for (int i = 0; i < 4; ++i)
        add32(b, 0); // created, modified
    add16(b, 100);
    add16(b, 0);
    add16(b, 550);
    add16(b, 700); // font box
    add16(b, 0);   // mac style
    add16(b, 8);   // smallest readable size
    add16(b, 2);   // direction hint
    add16(b, 1);   // long glyph offsets
    add16(b, 0);   // glyph data format
    return b;
}

Bytes hhea() {
    Bytes b;
    add32(b, 0x00010000);
    add16(b, 800);                         // ascent
    add16(b, static_cast<uint16_t>(-200)); // descent
    add16(b, 0);                           // line gap
    add16(b, 600);                         // widest advance
    for (int i = 0; i < 11; ++i)
        add16(b, 0); // bearings, extents, caret, reserved, metric format
    add16(b, 3);     // long horizontal metrics
    return b;
}

Bytes hmtx() {
    Bytes b;
    for (int i = 0; i < 3; ++i) {
        add16(b, 600);
        add16(b, 100);
    }
    return b;
}

Bytes maxp() {
    Bytes b;
    add32(b, 0x00005000);
    add16(b, 3);
    return b;
}

Bytes cmap() {
    Bytes b;
    add16(b, 0);  // version
    add16(b, 1);  // one map
    add16(b, 3);  // Windows
    add16(b, 1);  // Unicode BMP
    add32(b, 12); // offset of the map
    // Format 4, two segments: 'A'..'B' -> 1..2 and the closing 0xFFFF.
    add16(b, 4);
    add16(b, 32);
    add16(b, 0);
    add16(b, 4); // 2 x segments
    add16(b, 4); // search range
    add16(b, 1); // entry selector
    add16(b, 0); // range shift
    add16(b, 'B');
    add16(b, 0xFFFF); // ends
    add16(b, 0);      // pad
    add16(b, 'A');
    add16(b, 0xFFFF); // starts
    add16(b, static_cast<uint16_t>(1 - 'A'));
    add16(b, 1); // deltas
    add16(b, 0);
    add16(b, 0); // range offsets
    return b;
}

Bytes squareGlyph() {
    Bytes b;
    add16(b, 1); // one contour
    add16(b, 100);
    add16(b, 0);
    add16(b, 500);
    add16(b, 700);
    add16(b, 3); // last point
    add16(b, 0); // no instructions
    for (int i = 0; i < 4; ++i)
        b.push_back(1); // on curve, 16-bit deltas
    for (int dx : {100, 400, 0, -400})
        add16(b, static_cast<uint16_t>(dx));
    for (int dy : {0, 0, 700, 0})
        add16(b, static_cast<uint16_t>(dy));
    return b;
}

Bytes movedGlyph() {
    Bytes b;
    add16(b, static_cast<uint16_t>(-1)); // composite
    add16(b, 150);
    add16(b, 0);
    add16(b, 550);
    add16(b, 700);
    add16(b, 3); // 16-bit x/y offsets
    add16(b, 1); // glyph 1
    add16(b, 50);
    add16(b, 0);
    return b;
}

Bytes kern() {
    Bytes b;
    add16(b, 0);  // version
    add16(b, 1);  // one subtable
    add16(b, 0);  // subtable version
    add16(b, 20); // its length
    add16(b, 1);  // horizontal, format 0
    add16(b, 1);  // one pair
    add16(b, 6);
    add16(b, 0);
    add16(b, 0);
    add16(b, 1);
    add16(b, 2);
    add16(b, static_cast<uint16_t>(-100));
    return b;
}

} // namespace

std::vector<unsigned char> TinyFont::build() {
    Bytes glyf, loca;
    add32(loca, 0); // glyph 0 is empty
    add32(loca, 0);
    for (const Bytes& g : {squareGlyph(), movedGlyph()}) {
        glyf.insert(glyf.end(), g.begin(), g.end());
        while (glyf.size() % 4)
            glyf.push_back(0);
        add32(loca, static_cast<uint32_t>(glyf.size()));
    }
    std::pair<const char*, Bytes> tables[] = {{"cmap", cmap()}, {"glyf", glyf},   {"head", head()},
                                              {"hhea", hhea()}, {"hmtx", hmtx()}, {"kern", kern()},
                                              {"loca", loca},   {"maxp", maxp()}};
    const size_t count = std::size(tables);
    Bytes font;
    add32(font, 0x00010000);
    add16(font, static_cast<uint16_t>(count));
    add16(font, 128);
    add16(font, 3);
    add16(font, 0);
    size_t offset = 12 + 16 * count;
    for (auto& [tag, data] : tables) {
        font.insert(font.end(), tag, tag + 4);
        add32(font, 0); // checksum, unchecked by readers
        add32(font, static_cast<uint32_t>(offset));
        add32(font, static_cast<uint32_t>(data.size()));
        offset += (data.size() + 3) / 4 * 4;
    }
    for (auto& [tag, data] : tables) {
        font.insert(font.end(), data.begin(), data.end());
        while (font.size() % 4)
            font.push_back(0);
    }
    return font;
}

size_t TinyFont::tableOffset(const std::vector<unsigned char>& font, const char (&tag)[5]) {
    const size_t count = static_cast<size_t>(font[4]) << 8 | font[5];
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = 12 + 16 * i;
        if (std::memcmp(&font[entry], tag, 4) == 0)
            return static_cast<size_t>(font[entry + 8]) << 24 | static_cast<size_t>(font[entry + 9]) << 16 |
                   static_cast<size_t>(font[entry + 10]) << 8 | font[entry + 11];
    }
    return 0;
}

void TinyFont::put16(std::vector<unsigned char>& font, size_t at, uint16_t value) {
    font[at] = static_cast<unsigned char>(value >> 8);
    font[at + 1] = static_cast<unsigned char>(value);
}

void TinyFont::put32(std::vector<unsigned char>& font, size_t at, uint32_t value) {
    put16(font, at, static_cast<uint16_t>(value >> 16));
    put16(font, at + 2, static_cast<uint16_t>(value));
}

} // namespace test
