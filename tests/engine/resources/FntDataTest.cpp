/*
 * Feeds bitmap-font descriptions in text form to the parser and checks the metrics, page names,
 * glyphs and kernings that come back. One sample font is parsed whole, loaded from a test
 * directory, and cut short at chosen places; the other texts are small and odd on purpose. A text
 * without a common line gives no font at all, while a bad glyph or kerning line costs only itself.
 * Log lines are read through a ResourceTestDir, so a test that checks them creates one before it
 * parses.
 */
#include "engine/internal/FntData.h"
#include "ResourceTestDir.h"

#include <gtest/gtest.h>

namespace {

using restest::ResourceTestDir;

// The variety is deliberate: CRLF line ends, quoted names with spaces, uneven gaps, a glyph
// without a letter key and a line of an unknown kind. The stated counts must match the lines, and
// the cut cases below search for "char id=86" and "kerning first=86" exactly as written here.
const char* kFont =
    "info face=\"Avant Garde Book\" size=30 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 "
    "spacing=1,1\r\n"
    "common lineHeight=36 base=29 scaleW=256 scaleH=128 pages=2 packed=0\r\n"
    "page id=0 file=\"Font 30pt.png\"\r\n"
    "page id=1 file=\"Font_30pt_1.png\"\r\n"
    "chars count=3\r\n"
    "char id=65   x=10  y=20  width=18 height=22 xoffset=-1 yoffset=7 xadvance=17 page=0 chnl=15\r\n"
    "char id=86 x=30 y=20 width=19 height=22 xoffset=0 yoffset=7 xadvance=18 page=1 chnl=15 letter=\"V\"\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15 letter=\" \"\r\n"
    "kernings count=2\r\n"
    "kerning first=65 second=86 amount=-3\r\n"
    "kerning first=86  second=65 amount=-2\r\n"
    "future key=value\r\n";

TEST(FntData, ReadsMetricsPagesGlyphsAndKernings) {
    auto font = eng::parseFnt(kFont, "Font_30pt.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face, "Avant Garde Book");
    EXPECT_EQ(font->size, 30);
    EXPECT_EQ(font->lineHeight, 36);
    EXPECT_EQ(font->base, 29);
    EXPECT_EQ(font->scaleW, 256);
    EXPECT_EQ(font->scaleH, 128);
    EXPECT_EQ(font->pages, (std::vector<std::string>{"Font 30pt.png", "Font_30pt_1.png"}));
    ASSERT_EQ(font->glyphs.size(), 3u);

    const eng::FntGlyph* a = font->glyph('A');
    // An unknown character gives a null pointer, so this must hold before the fields are read.
    ASSERT_TRUE(a);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->y, 20);
    EXPECT_EQ(a->width, 18);
    EXPECT_EQ(a->height, 22);
    EXPECT_EQ(a->xoffset, -1);
    EXPECT_EQ(a->yoffset, 7);
    EXPECT_EQ(a->xadvance, 17);
    EXPECT_EQ(font->glyph('V')->page, 1);
    // The space's quoted letter must not swallow the keys after it.
    EXPECT_EQ(font->glyph(' ')->xadvance, 8);
    EXPECT_EQ(font->glyph(' ')->page, 0);
    EXPECT_EQ(font->glyph('B'), nullptr);

    // The pair is ordered: A before V and V before A have their own amounts, and a pair that is
    // not listed gives 0.
    EXPECT_EQ(font->kerning('A', 'V'), -3);
    EXPECT_EQ(font->kerning('V', 'A'), -2);
    EXPECT_EQ(font->kerning('A', 'A'), 0);
}

TEST(FntData, ToleratesOddButHarmlessLines) {
    const char* text = "\n   \n"
                       "info face=Plain size=12\n"
                       "common lineHeight=14 base=11\n"
                       "char id=34 x=1 y=2 letter=\"\"\" xadvance=5\n" // a quote glyph, written raw
                       "char x=1 y=2\n"                                // no id: ignored
                       "kerning first=1 second=2\n";                   // no amount: no kerning
    auto font = eng::parseFnt(text);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face, "Plain");
    EXPECT_EQ(font->lineHeight, 14);
    EXPECT_TRUE(font->pages.empty());
    ASSERT_EQ(font->glyphs.size(), 1u);
    // The value 5 stands after three quotes in a row, so it is read only if the parser finds the
    // right end of the raw quote glyph.
    EXPECT_EQ(font->glyph('"')->xadvance, 5);
    EXPECT_TRUE(font->kernings.empty());
}

TEST(FntData, TextWithoutCommonLineIsNotAFont) {
    // Also needed for the first check, which touches no file, as the log line is collected here.
    ResourceTestDir dir;
    EXPECT_FALSE(eng::parseFnt("<?xml version=\"1.0\"?><font/>", "xml.fnt"));
    ASSERT_EQ(dir.logLines.size(), 1u);
    EXPECT_NE(dir.logLines[0].find("xml.fnt"), std::string::npos);

    dir.write("Font_30pt.fnt", kFont);
    dir.write("empty.fnt", "");
    EXPECT_TRUE(eng::loadFnt("Font_30pt.fnt", dir.res));
    EXPECT_FALSE(eng::loadFnt("empty.fnt", dir.res));
    // An empty file is reported as missing, while the good font loaded before it is not.
    EXPECT_EQ(dir.res.missing(), std::vector<std::string>{"empty.fnt"});
}

} // namespace

namespace {

// A truncated file and wild glyph values used to pass without a word.
TEST(FntData, TruncationAndWildValuesAreLoggedAndLeftOut) {
    // Each text still yields a font. The count says how many glyphs survive, and the last field is
    // a part of the log line that must tell of the loss.
    struct Case {
        const char* name;
        std::string text;
        size_t glyphs;
        const char* logged;
    };
    const std::string font(kFont);
    // In the first case the cut comes 30 characters into the second glyph line, just after
    // "width=19 ", so its height and later keys are gone and only glyph 65 stays. In
    // OutsideThePage, x = 250 plus a width of 50 reaches 300 on a page 256 wide.
    const Case cases[] = {
        {"CutInAGlyphLine", font.substr(0, font.find("char id=86") + 30), 1, "left out 1 glyph line"},
        {"CutBeforeTheKernings", font.substr(0, font.find("kerning first=86")), 3,
         "3 of 3 glyphs and 1 of 2 kernings"},
        {"HugeAdvance",
         "common lineHeight=36 base=29 scaleW=256 scaleH=128\nchar id=65 x=0 y=0 width=5 height=5 xoffset=0 "
         "yoffset=0 xadvance=2000000000 page=0\n",
         0, "left out 1 glyph line with missing or out-of-range values"},
        {"OutsideThePage",
         "common lineHeight=36 base=29 scaleW=256 scaleH=128\nchar id=65 x=250 y=0 width=50 height=5 "
         "xoffset=0 "
         "yoffset=0 xadvance=5 page=0\n",
         0, "left out 1 glyph line"},
        {"HugeKerning",
         "common lineHeight=36 base=29 scaleW=256 scaleH=128\nkerning first=65 second=66 "
         "amount=-2000000000\n",
         0, "left out 1 kerning line"},
        {"WildLineHeight", "common lineHeight=-2000000 base=29 scaleW=256 scaleH=128\n", 0,
         "line value -2000000 is out of 0..8192"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case keeps the log lines of one from satisfying the next.
        ResourceTestDir dir;
        auto parsed = eng::parseFnt(c.text, "Font_30pt.fnt");
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->glyphs.size(), c.glyphs);
        // Passes with no kernings or with the -3 of the cut sample, but would fail if the amount
        // of -2000000000 got through.
        EXPECT_TRUE(parsed->kernings.empty() || parsed->kernings.begin()->second > -100);
        ASSERT_FALSE(dir.logLines.empty());
        // One text may log several lines, so it is enough that one of them holds both the file
        // name and the expected words.
        bool found = false;
        for (const auto& line : dir.logLines)
            found = found || (line.find("Font_30pt.fnt") != std::string::npos &&
                              line.find(c.logged) != std::string::npos);
        EXPECT_TRUE(found) << dir.logLines[0];
    }
}

} // namespace
