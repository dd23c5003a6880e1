#include "engine/resources/FntData.h"
#include "ResourceTestDir.h"

#include <gtest/gtest.h>

namespace {

using restest::ResourceTestDir;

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
    EXPECT_EQ(font->glyph('"')->xadvance, 5);
    EXPECT_TRUE(font->kernings.empty());
}

TEST(FntData, TextWithoutCommonLineIsNotAFont) {
    ResourceTestDir dir;
    EXPECT_FALSE(eng::parseFnt("<?xml version=\"1.0\"?><font/>", "xml.fnt"));
    ASSERT_EQ(dir.logLines.size(), 1u);
    EXPECT_NE(dir.logLines[0].find("xml.fnt"), std::string::npos);

    dir.write("Font_30pt.fnt", kFont);
    dir.write("empty.fnt", "");
    EXPECT_TRUE(eng::loadFnt("Font_30pt.fnt", dir.res));
    EXPECT_FALSE(eng::loadFnt("empty.fnt", dir.res));
    EXPECT_EQ(dir.res.missing(), std::vector<std::string>{"empty.fnt"});
}

} // namespace
