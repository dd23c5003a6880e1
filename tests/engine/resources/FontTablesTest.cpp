/*
 * Checks that a damaged TrueType font is either refused while it loads or draws its bad glyph
 * empty, and that sound fonts still look up and draw correctly. TinyFont::build() supplies a small
 * font as bytes; the damage tests patch a copy at known offsets and hand it to TrueTypeFont,
 * either as a file in a ResourceTestDir or through fromBytes. The shipped fonts are compared with
 * stb_truetype itself, so that FontTables' own lookups cannot drift from the rasteriser's.
 */
#include "engine/internal/FontTables.h"
#include "ResourceTestDir.h"
#include "engine/internal/TrueTypeFont.h"
#include "support/TinyFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <stb_truetype.h>
#include <string>

namespace {

using test::TinyFont;

// A file that cannot be opened gives an empty vector, not an error, so the caller has to check for
// that.
std::vector<unsigned char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A bitmap with no pixels counts as having no ink, so false covers both a blank picture and an
// empty one.
bool anyInk(const eng::TextBitmap& bmp) {
    for (unsigned char a : bmp.alpha)
        if (a)
            return true;
    return false;
}

TEST(FontTablesTest, TheTinyFontDrawsItsSquareItsCompositeAndItsKerning) {
    auto font = eng::TrueTypeFont::fromBytes(TinyFont::build());
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->hasGlyph(U'A'));
    EXPECT_FALSE(font->hasGlyph(U'C'));
    eng::TextBitmap a = font->rasterize("A", 100), ab = font->rasterize("AB", 100);
    EXPECT_TRUE(anyInk(a));
    EXPECT_EQ(a.width, 60);
    EXPECT_EQ(ab.width, 110); // 60 + 60 - 10 of kerning
    // The composite's ink is the square's, 5 pixels further right: 50 + 15 .. 50 + 55.
    EXPECT_EQ(ab.at(63, a.height / 2), 0);
    // The samples stand 2 pixels inside and outside the ink's edges at 65 and 105, so soft edges
    // cannot tip the result.
    EXPECT_GT(ab.at(67, a.height / 2), 0);
    EXPECT_GT(ab.at(103, a.height / 2), 0);
    EXPECT_EQ(ab.at(107, a.height / 2), 0);
}

// Our shipped fonts must pass every check and look up exactly what the rasteriser's own code would.
TEST(FontTablesTest, TheGameFontsPassAndLookUpAsTheRasteriserDoes) {
    for (const char* name : {"imagine_font.ttf", "avant_garde_book.ttf"}) {
        SCOPED_TRACE(name);
        std::vector<unsigned char> bytes = readAll(std::string(ZINTARA_RESOURCE_ROOT) + "/iphonehd/" + name);
        ASSERT_FALSE(bytes.empty());
        std::string why;
        auto tables = eng::FontTables::check(bytes, why);
        ASSERT_TRUE(tables) << why;
        stbtt_fontinfo info;
        // stb_truetype keeps the pointer and does not copy the data, so bytes has to outlive info.
        ASSERT_TRUE(stbtt_InitFont(&info, bytes.data(), 0));
        for (int g = 0; g < tables->glyphCount(); ++g)
            EXPECT_TRUE(tables->outlineUsable(g)) << "glyph " << g;
        // Code points the font lacks are compared too: stb_truetype gives glyph 0 for them, and
        // the checked tables must agree.
        for (char32_t cp = 0; cp < 0x3000; ++cp)
            ASSERT_EQ(tables->glyphIndex(cp), stbtt_FindGlyphIndex(&info, static_cast<int>(cp))) << int(cp);
        // Printable ASCII, 95 by 95 characters: 9025 ordered pairs, since kerning for one order
        // says nothing about the other.
        for (char32_t a = 0x20; a < 0x7F; ++a)
            for (char32_t b = 0x20; b < 0x7F; ++b) {
                int ga = tables->glyphIndex(a), gb = tables->glyphIndex(b);
                ASSERT_EQ(tables->kernAdvance(ga, gb), stbtt_GetGlyphKernAdvance(&info, ga, gb))
                    << int(a) << " " << int(b);
            }
    }
}

// One way to spoil the tiny font: apply edits its bytes in place, and refusal picks which of the
// two outcomes the test expects.
struct Damage {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> apply;
    // Refused at load with this in the reason; "" when the font loads and "A" draws empty.
    const char* refusal;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// struct's raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedFontTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFontTest, IsRefusedOrDrawsTheGlyphEmptyWithALogLine) {
    std::vector<unsigned char> font = TinyFont::build();
    GetParam().apply(font);
    restest::ResourceTestDir dir;
    dir.write("damaged.ttf", std::string(font.begin(), font.end()));
    auto loaded = eng::TrueTypeFont::load("damaged.ttf", dir.res);
    std::string refusal = GetParam().refusal;
    if (!refusal.empty()) {
        EXPECT_FALSE(loaded);
        ASSERT_EQ(dir.logLines.size(), 1u);
        EXPECT_NE(dir.logLines[0].find("\"damaged.ttf\" (font: "), std::string::npos) << dir.logLines[0];
        EXPECT_NE(dir.logLines[0].find(refusal), std::string::npos) << dir.logLines[0];
        return;
    }
    ASSERT_TRUE(loaded);
    // These three glyphs and the one below at another size meet the damage four times, yet a
    // single log line is allowed: a bad glyph is reported once per loaded font, whatever the size.
    EXPECT_FALSE(anyInk(loaded->rasterize("AAA", 50)));
    loaded->rasterize("A", 30);
    ASSERT_EQ(dir.logLines.size(), 1u);
    EXPECT_NE(dir.logLines[0].find("Font \"damaged.ttf\": glyph 1 is damaged"), std::string::npos)
        << dir.logLines[0];
}

// Turns an offset within the glyf table into one within the file. The square, glyph 1, starts at 0
// there, and its contour ends follow a 10-byte header.
size_t glyph(const std::vector<unsigned char>& f, size_t at) {
    return TinyFont::tableOffset(f, "glyf") + at;
}

// The offsets follow the TrueType layout. 12 + 16 * 1 + 8 = 36 skips the 12-byte file header and
// one 16-byte directory record, landing on the offset field of the second record, glyf. Entries in
// loca take 4 bytes here, so +8 is entry 2, where glyph 1 ends and glyph 2 begins. Damage to the
// directory or to a table the whole font needs is refused at load; damage to one outline empties
// only that glyph.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFontTest,
    ::testing::Values(
        Damage{"OnlyTheHeader", [](auto& f) { f.resize(12); }, "table directory runs past"},
        Damage{"TruncatedInHalf", [](auto& f) { f.resize(f.size() / 2); }, "outside the file"},
        Damage{"TableAtAHugeOffset", [](auto& f) { TinyFont::put32(f, 12 + 16 * 1 + 8, 0x7FFFFFF0); },
               "the glyf table lies outside the file"},
        Damage{"ZeroUnitsPerEm",
               [](auto& f) { TinyFont::put16(f, TinyFont::tableOffset(f, "head") + 18, 0); },
               "0 units per em"},
        Damage{"NoHorizontalMetrics",
               [](auto& f) { TinyFont::put16(f, TinyFont::tableOffset(f, "hhea") + 34, 0); },
               "horizontal metrics"},
        Damage{"CharacterMapOutsideItsTable",
               [](auto& f) { TinyFont::put32(f, TinyFont::tableOffset(f, "cmap") + 8, 60000); },
               "character map lies outside"},
        Damage{"OpenTypeOutlines", [](auto& f) { TinyFont::put32(f, 0, 0x4F54544F); }, "CFF outlines"},
        Damage{"GlyphOffsetPastItsTable",
               [](auto& f) { TinyFont::put32(f, TinyFont::tableOffset(f, "loca") + 8, 0x00FFFFF0); }, ""},
        Damage{"MoreContourEndsThanPoints", [](auto& f) { TinyFont::put16(f, glyph(f, 10), 3000); }, ""},
        Damage{"DescendingContourEnds",
               [](auto& f) {
                   // Two contours ending at points 3 and 1: the ends have to rise, and here the
                   // second contour would run from point 4 back to point 1.
                   TinyFont::put16(f, glyph(f, 0), 2);
                   TinyFont::put16(f, glyph(f, 10), 3);
                   TinyFont::put16(f, glyph(f, 12), 1);
               },
               ""}));

// The composite 'B' made to contain itself, or moved off the rasteriser's coordinates.
TEST(FontTablesTest, CompositeLoopsAndWildOffsetsAreDrawnEmpty) {
    for (uint16_t component : {uint16_t{2}}) {
        std::vector<unsigned char> font = TinyFont::build();
        const size_t b = TinyFont::tableOffset(font, "glyf") + 36; // after the square, padded to 36 bytes
        // After the 10-byte glyph header come 2 bytes of flags and then, at 12, the component's
        // glyph index. B is itself glyph 2, so following that index blindly would never end.
        TinyFont::put16(font, b + 12, component);
        auto loaded = eng::TrueTypeFont::fromBytes(font);
        ASSERT_TRUE(loaded);
        EXPECT_FALSE(anyInk(loaded->rasterize("B", 50)));
    }
    std::vector<unsigned char> font = TinyFont::build();
    const size_t b = TinyFont::tableOffset(font, "glyf") + 36;
    // The component's offset comes right after its index; 32767 is the largest value a signed
    // 16-bit field can hold.
    TinyFont::put16(font, b + 14, 32767);
    auto loaded = eng::TrueTypeFont::fromBytes(font);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(anyInk(loaded->rasterize("B", 50)));
    // Damage to B must not spoil A, which has an outline of its own.
    EXPECT_TRUE(anyInk(loaded->rasterize("A", 50)));
}

TEST(FontTablesTest, SizesBeyondDrawingGiveNothingWithALogLine) {
    auto font = eng::TrueTypeFont::fromBytes(TinyFont::build());
    ASSERT_TRUE(font);
    std::vector<std::string> lines;
    // The sink refers to the local lines, so it has to be taken out before the test returns. Only
    // EXPECT checks stand in between; a failing ASSERT there would leave it set.
    eng::Log::setSink([&](const std::string& l) { lines.push_back(l); });
    for (float size :
         {1e30f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        eng::TextBitmap bmp = font->rasterize("AB", size);
        EXPECT_EQ(bmp.width, 0);
        EXPECT_EQ(bmp.height, 0);
    }
    eng::Log::setSink({});
    EXPECT_EQ(lines.size(), 2u); // NaN is simply no size
}

} // namespace
