/*
 * Checks how bitmap and TrueType labels measure their text, place it and draw it. The bitmap tests
 * use a small hand-written font, so sizes, glyph rectangles and texture coordinates can be worked
 * out exactly. The TrueType tests depend on a font from the system and mostly compare one
 * measurement with another. Both kinds are drawn through the fixture's recording device, whose
 * vertices come four to a quad with the lower-left corner first and the upper-right last. Captured
 * log lines show that good fonts load quietly and that a missing one is reported.
 */
#include <filesystem>

#include "VisualFixture.h"
#include "engine/BitmapLabel.h"
#include "engine/TextLabel.h"

using namespace eng;
using visualtest::VisualTest;

namespace {

// Offsets and advances differ from the glyph sizes, so a layout that mixed them up would give
// other numbers. The space has an advance but no area, and the one kerning pair is A (65) followed
// by V (86).
const char* kFnt = "info face=\"Test\" size=16\n"
                   "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\n"
                   "page id=0 file=\"font.png\"\n"
                   "chars count=3\n"
                   "char id=65 x=0 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
                   "char id=86 x=10 y=0 width=10 height=10 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15\n"
                   "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
                   "kernings count=1\n"
                   "kerning first=65 second=86 amount=-3\n";

class BitmapLabelTest : public VisualTest {
  protected:
    void SetUp() override {
        VisualTest::SetUp();
        writeImage("font.png", 64, 64);
        writeText("font.fnt", kFnt);
    }
};

TEST_F(BitmapLabelTest, LaysOutWithAdvancesKerningAndLineHeight) {
    auto label = BitmapLabel::create("A V", "font.fnt");
    EXPECT_EQ(label->getContentSize(), Size(27, 20)); // 10 + 5 + 12; kerning only between neighbours
    label->setText("AV");
    EXPECT_EQ(label->getContentSize(), Size(19, 20)); // 10 - 3 + 12
    ASSERT_EQ(label->glyphs().size(), 2u);
    // Quads have y pointing up while yoffset counts down from the line top: 20 - 2 - 10 = 8.
    EXPECT_EQ(label->glyphs()[0].quad, Rect(1, 8, 8, 10)); // yoffset 2 from the line top
    // x is A's advance less the kerning, 10 - 3 = 7, plus V's xoffset of 0.
    EXPECT_EQ(label->glyphs()[1].quad, Rect(7, 8, 10, 10));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(BitmapLabelTest, AlignsShorterLines) {
    struct Case {
        TextAlign align;
        // The second line is 10 wide in a block of 19, which leaves 9 to share out: 0, 4.5 or 9,
        // plus A's xoffset of 1.
        float secondLineX;
    } cases[] = {{TextAlign::Left, 1}, {TextAlign::Center, 5.5f}, {TextAlign::Right, 10}};
    auto label = BitmapLabel::create("AV\nA", "font.fnt");
    EXPECT_EQ(label->getContentSize(), Size(19, 40));
    for (const Case& c : cases) {
        label->setAlignment(c.align);
        ASSERT_EQ(label->glyphs().size(), 3u);
        EXPECT_FLOAT_EQ(label->glyphs()[2].quad.minX(), c.secondLineX);
        EXPECT_FLOAT_EQ(label->glyphs()[2].quad.minY(), 8);
        // The first line sits one line height above the last: 20 + 8 = 28.
        EXPECT_FLOAT_EQ(label->glyphs()[0].quad.minY(), 28);
    }
}

TEST_F(BitmapLabelTest, DrawsTintedGlyphsFromThePage) {
    auto label = BitmapLabel::create("AV", "font.fnt");
    // With the default centre anchor the vertices would be shifted by half the label's size; at
    // zero they equal the glyph quads.
    label->setAnchorPoint({0, 0});
    label->setColor({10, 20, 30});
    label->setOpacity(200);
    auto& dev = drawTree(*label);
    ASSERT_EQ(dev.batches.size(), 1u);
    auto v = dev.vertices();
    ASSERT_EQ(v.size(), 8u);
    for (const Vertex& x : v)
        EXPECT_TRUE(x.r == 10 && x.g == 20 && x.b == 30 && x.a == 200);
    // 'A' occupies (0,0)-(8,10) of the 64x64 page: bottom left is (0, 10/64).
    EXPECT_FLOAT_EQ(v[0].x, 1);
    EXPECT_FLOAT_EQ(v[0].y, 8);
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[0].v, 10 / 64.0f);
    // The upper-right corner of A. Texture v runs down the page, so the glyph's top edge has v 0.
    EXPECT_FLOAT_EQ(v[3].u, 8 / 64.0f);
    EXPECT_FLOAT_EQ(v[3].v, 0);
}

TEST_F(BitmapLabelTest, MissingFontGivesAnEmptyLabel) {
    auto label = BitmapLabel::create("AV", "nofont.fnt");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(drawTree(*label).quads(), 0u);
    // One line in all, though the label has been created, measured and drawn by now.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("nofont.fnt"), std::string::npos);
}

class TextLabelTest : public VisualTest {
  protected:
    void SetUp() override {
        VisualTest::SetUp();
        // A skip in SetUp also keeps the test body from running, so a machine without the font
        // reports a skip and not a failure.
        if (!copyIn("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "sans.ttf"))
            GTEST_SKIP() << "DejaVuSans.ttf is not installed";
    }
};

TEST_F(TextLabelTest, ContentSizeFollowsTextAndFontSize) {
    auto label = TextLabel::create("A", "sans.ttf", 20);
    Size one = label->getContentSize();
    EXPECT_GT(one.width, 5);
    EXPECT_GE(one.height, 20);

    label->setText("AAAA");
    Size four = label->getContentSize();
    // Compared with three widths, not four, because a single glyph's measured width need not be
    // exactly a quarter of the whole.
    EXPECT_GT(four.width, 3 * one.width);
    EXPECT_EQ(four.height, one.height);

    label->setText("AAAA\nA");
    EXPECT_EQ(label->getContentSize().width, four.width);
    // Two lines need not be exactly twice as high as one, hence 1.8.
    EXPECT_GT(label->getContentSize().height, 1.8f * one.height);

    label->setText("A");
    label->setFontSize(40);
    // Twice the font size doubles the height to within 2 pixels, which leaves room for rounding.
    EXPECT_NEAR(label->getContentSize().height, 2 * one.height, 2);

    label->setText("");
    EXPECT_EQ(label->getContentSize().width, 0);
    EXPECT_EQ(drawTree(*label).quads(), 0u);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(TextLabelTest, DrawsTheTextTextureInTheNodeColour) {
    auto label = TextLabel::create("Hi", "sans.ttf", 24, TextAlign::Left);
    label->setColor({255, 0, 0});
    label->setOpacity(100);
    label->setPosition(50, 50);
    auto v = drawTree(*label).vertices();
    ASSERT_EQ(v.size(), 4u);
    Size s = label->getContentSize();
    // The position is the label's centre, so the left edge lies half a width before 50.
    EXPECT_FLOAT_EQ(v[0].x, 50 - s.width / 2);
    EXPECT_FLOAT_EQ(v[3].y, 50 + s.height / 2);
    for (const Vertex& x : v)
        EXPECT_TRUE(x.r == 255 && x.g == 0 && x.b == 0 && x.a == 100);

    // White glyphs whose alpha is the coverage.
    const auto& tex = device.textures.at(device.batches[0].texture);
    EXPECT_EQ(tex.width, static_cast<int>(s.width));
    int covered = 0;
    for (size_t i = 0; i < tex.rgba.size(); i += 4) {
        // Colour bytes are 255 even where nothing is drawn; the red comes from the vertices, and a
        // recolour needs no new texture.
        EXPECT_EQ(tex.rgba[i], 255);
        // The comparison adds 1 for a pixel more than half covered. The check below needs over 20
        // of them, so a blank texture fails.
        covered += tex.rgba[i + 3] > 128;
    }
    EXPECT_GT(covered, 20);
}

TEST_F(TextLabelTest, MissingFontGivesAnEmptyLabel) {
    auto label = TextLabel::create("Hi", "nofont.ttf", 24);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(drawTree(*label).quads(), 0u);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("nofont.ttf"), std::string::npos);
}

} // namespace
