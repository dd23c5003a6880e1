/*
 * Rasterises short strings with an installed DejaVu Sans and checks the size, metrics and ink of
 * the bitmaps rather than stored images. The fixture loads the font from its system folder before
 * each test and skips the test where it is not installed. Renderings are compared with one
 * another, by width or by scanning for inked columns, with a few pixels of tolerance for rounding.
 * The last test goes through a resource folder to check caching and the report of bad files.
 */
#include "engine/internal/TrueTypeFont.h"
#include "ResourceTestDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

using eng::TextAlign;
using eng::TextBitmap;
using restest::ResourceTestDir;

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TrueTypeFontTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so the bodies can
        // use font without a null check.
        if (!std::filesystem::exists(kDejaVu))
            GTEST_SKIP() << kDejaVu << " is not installed";
        auto bytes =
            eng::ResourcePath("/usr/share/fonts/truetype", "dejavu").readFile("DejaVuSans.ttf", "font");
        ASSERT_TRUE(bytes);
        font = eng::TrueTypeFont::fromBytes(std::move(*bytes));
        ASSERT_TRUE(font);
    }

    int width(const char* text, float size = 64) const { return font->rasterize(text, size).width; }

    // Leftmost and rightmost inked columns within rows [top, bottom).
    static std::pair<int, int> inkColumns(const TextBitmap& bmp, int top, int bottom) {
        // Rows without ink return these start values unchanged, {width, -1}, so left > right is
        // how a caller recognises an empty band.
        int left = bmp.width, right = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < bmp.width; ++x)
                if (bmp.at(x, y) > 0)
                    left = std::min(left, x), right = std::max(right, x);
        return {left, right};
    }

    std::shared_ptr<const eng::TrueTypeFont> font;
};

TEST_F(TrueTypeFontTest, OneLineIsAsWideAsItsAdvancesAndOneLineHigh) {
    TextBitmap bmp = font->rasterize("Hello", 32);
    EXPECT_EQ(bmp.lines, 1);
    EXPECT_GT(bmp.ascent, 0);
    EXPECT_GT(bmp.descent, 0);
    // The baseline is measured from the top of the bitmap, so for the first line it equals the
    // ascent.
    EXPECT_FLOAT_EQ(bmp.baseline, bmp.ascent);
    EXPECT_FLOAT_EQ(bmp.lineHeight, bmp.ascent + bmp.descent + bmp.lineGap);
    // The line gap belongs between lines, so the height of a single line leaves it out.
    EXPECT_EQ(bmp.height, static_cast<int>(std::ceil(bmp.ascent + bmp.descent)));
    // Em-sized: the line box of DejaVu Sans is a bit taller than the size.
    EXPECT_GT(bmp.height, 32);
    EXPECT_LT(bmp.height, 48);
    ASSERT_EQ(bmp.alpha.size(), static_cast<size_t>(bmp.width) * bmp.height);
    auto [left, right] = inkColumns(bmp, 0, bmp.height);
    // Glyphs carry some blank space at their sides, so the ink may stop a few columns short of
    // either edge.
    EXPECT_LE(left, 4);
    EXPECT_GE(right, bmp.width - 6);
    // Ink sits above the baseline for a text without descenders.
    auto [l2, r2] = inkColumns(bmp, static_cast<int>(bmp.baseline) + 2, bmp.height);
    // Left beyond right means no ink was found. The scan starts two rows under the baseline
    // because round letters such as "e" and "o" dip slightly below it.
    EXPECT_GT(l2, r2);
}

TEST_F(TrueTypeFontTest, WidthGrowsWithTextAndSize) {
    const char* prefixes[] = {"H", "He", "Hel", "Hell", "Hello"};
    int previous = 0;
    for (const char* p : prefixes) {
        int w = width(p);
        EXPECT_GT(w, previous) << p;
        previous = w;
    }
    // Widths are whole pixels, so twice the size gives twice the width only to within the
    // rounding.
    EXPECT_NEAR(width("Hello", 64), 2 * width("Hello", 32), 2);
}

TEST_F(TrueTypeFontTest, KerningTightensKernedPairsOnly) {
    // "AV" is kerned in DejaVu Sans, "HH" is not.
    EXPECT_LT(width("AV"), width("A") + width("V") - 2);
    EXPECT_NEAR(width("HH"), 2 * width("H"), 1);
}

TEST_F(TrueTypeFontTest, LinesStackAndAlign) {
    TextBitmap one = font->rasterize("I", 40);
    TextBitmap two = font->rasterize("WWWW\nI", 40, TextAlign::Left);
    EXPECT_EQ(two.lines, 2);
    EXPECT_EQ(two.width, width("WWWW", 40));
    // Two lines take two ascents and descents but a single gap, the one between them.
    EXPECT_EQ(two.height, static_cast<int>(std::ceil(2 * (two.ascent + two.descent) + two.lineGap)));

    // Scanning from this row down leaves out the W's of the first line, which would otherwise hide
    // where the "I" sits.
    const int secondTop = static_cast<int>(two.lineHeight);
    struct Case {
        TextAlign align;
        float expectedCentre; // of the "I" on the second line, in pixels
    };
    // The "I" rendered alone gives the width of the second line, from which the centres follow:
    // with w = 100 and iw = 10 they are 5, 50 and 95.
    const float w = static_cast<float>(two.width), iw = static_cast<float>(one.width);
    const Case cases[] = {
        {TextAlign::Left, iw / 2},
        {TextAlign::Center, w / 2},
        {TextAlign::Right, w - iw / 2},
    };
    for (const Case& c : cases) {
        TextBitmap bmp = font->rasterize("WWWW\nI", 40, c.align);
        auto [left, right] = inkColumns(bmp, secondTop, bmp.height);
        ASSERT_LE(left, right);
        // The column range is inclusive, hence the + 1: columns 3 to 6 cover 3.0 to 7.0, with the
        // centre at 5.
        EXPECT_NEAR((left + right + 1) / 2.0f, c.expectedCentre, 2.0f) << static_cast<int>(c.align);
    }
}

TEST_F(TrueTypeFontTest, ControlCharactersAndNonAscii) {
    TextBitmap crlf = font->rasterize("A\r\nV", 30);
    TextBitmap lf = font->rasterize("A\nV", 30);
    // The carriage return must neither draw a glyph nor take up width, and a tab counts as one
    // space.
    EXPECT_EQ(crlf.width, lf.width);
    EXPECT_EQ(crlf.alpha, lf.alpha);
    EXPECT_EQ(width("A\tB"), width("A B"));

    EXPECT_TRUE(font->hasGlyph(U'\u00E9'));
    EXPECT_FALSE(font->hasGlyph(U'\U0010FFFD'));
    TextBitmap accented = font->rasterize("\xC3\xA9", 30); // é
    EXPECT_EQ(accented.width, width("\xC3\xA9", 30));
    // Equal widths would also pass for a blank glyph, so some ink is required as well.
    EXPECT_NE(std::count_if(accented.alpha.begin(), accented.alpha.end(), [](unsigned char a) { return a; }),
              0);
}

TEST_F(TrueTypeFontTest, EmptyTextOrNoSizeGivesAnEmptyBitmap) {
    TextBitmap empty = font->rasterize("", 30);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
    EXPECT_EQ(empty.lines, 0);
    EXPECT_TRUE(empty.alpha.empty());
    // The line metrics are filled in even for empty text, although the bitmap has no size.
    EXPECT_GT(empty.lineHeight, 0);

    TextBitmap noSize = font->rasterize("Hello", 0);
    EXPECT_EQ(noSize.width, 0);
    EXPECT_EQ(noSize.height, 0);

    // A line of nothing still takes its height.
    TextBitmap blank = font->rasterize("\n", 30);
    // One newline separates two lines, both of them empty here.
    EXPECT_EQ(blank.lines, 2);
    EXPECT_EQ(blank.width, 0);
    EXPECT_GT(blank.height, 0);
}

TEST_F(TrueTypeFontTest, LoadIsCachedAndReportsBadFiles) {
    ResourceTestDir dir;
    std::filesystem::copy_file(kDejaVu, dir.pathOf("imagine_font.ttf"));
    dir.write("fake.ttf", "this is not a font at all, just text");

    auto first = eng::TrueTypeFont::load("imagine_font.ttf", dir.res);
    ASSERT_TRUE(first);
    // Comparing the pointers shows that the second load returns the same object, not an equal
    // copy.
    EXPECT_EQ(eng::TrueTypeFont::load("imagine_font.ttf", dir.res), first);
    EXPECT_EQ(first->rasterize("Hello", 20).width, font->rasterize("Hello", 20).width);

    EXPECT_FALSE(eng::TrueTypeFont::load("fake.ttf", dir.res));
    EXPECT_FALSE(eng::TrueTypeFont::load("absent.ttf", dir.res));
    EXPECT_EQ(dir.res.missing(), (std::vector<std::string>{"fake.ttf", "absent.ttf"}));
    // No bytes at all must give null too; this route takes no ResourcePath, so there is nothing to
    // report to.
    EXPECT_FALSE(eng::TrueTypeFont::fromBytes({}));
}

} // namespace
