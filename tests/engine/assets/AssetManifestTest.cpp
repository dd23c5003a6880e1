// Every file the asset generator lists must be there and readable by the
// engine's own readers, so a broken asset fails here and not in front of a
// player.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/internal/FntData.h"
#include "engine/internal/ParticleData.h"
#include "engine/internal/PlistValue.h"
#include "engine/internal/SheetData.h"
#include "engine/internal/TrueTypeFont.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourcePath.h"

namespace {

// The length check comes first because sizes are unsigned: without it, a name shorter than the
// suffix would make the subtraction wrap round to a huge position. Case counts, so "A.PNG" does
// not end with ".png".
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Returns the names in file order, one per line. A manifest that cannot be opened gives an empty
// list and no error, and a loop over it then checks nothing; the size check in the first test is
// what notices that.
std::vector<std::string> manifest() {
    std::ifstream in(std::string(ZINTARA_RESOURCE_ROOT) + "/manifest.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// MP3 starts with an ID3 tag or an MPEG audio frame sync.
bool looksLikeMp3(const std::vector<unsigned char>& b) {
    // Guards the indexed reads below; an empty or cut-off file is simply not an MP3.
    if (b.size() < 4)
        return false;
    if (b[0] == 'I' && b[1] == 'D' && b[2] == '3')
        return true;
    // The sync is eleven set bits: the whole first byte and the top three bits of the second. FF
    // FB passes, since FB & E0 is E0; FF C0 does not.
    return b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
}

class AssetManifest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so what one test reads through this object
    // does not carry over into another.
    eng::ResourcePath res{ZINTARA_RESOURCE_ROOT, "iphonehd"};
};

TEST_F(AssetManifest, ListsTheAssetsTheGameNamesFirst) {
    auto names = manifest();
    // Stops here when the manifest is missing or cut short, before each name below is reported on
    // its own.
    ASSERT_GT(names.size(), 200u);
    for (const char* must :
         {"DefaultImage.png", "mainmenu_android.plist", "end_level_atlas.plist", "go_big.plist",
          "extras_menu_atlas.plist", "Font_30pt.fnt", "Font_33pt_white.fnt", "Font_48pt_white.fnt",
          "Font_63pt_white.fnt", "imagine_font.ttf", "avant_garde_book.ttf", "box_explode_red3.plist",
          "menu_loop.mp3", "music_levels1.mp3", "fb_user_icon.jpg"})
        EXPECT_NE(std::find(names.begin(), names.end(), must), names.end()) << must;
}

// The extension picks the reader; a name with any other extension only has to be readable. The
// ASSERT lines end the whole test at the first broken file, so later names are checked only once
// that one is mended.
TEST_F(AssetManifest, EveryFileDecodesWithTheEnginesReaders) {
    for (const std::string& name : manifest()) {
        SCOPED_TRACE(name);
        auto bytes = res.readFile(name, "asset");
        ASSERT_TRUE(bytes.has_value());
        if (endsWith(name, ".png") || endsWith(name, ".jpg")) {
            auto img = eng::Image::decode(*bytes);
            ASSERT_TRUE(img.has_value());
            EXPECT_GT(img->width, 0);
            EXPECT_GT(img->height, 0);
        } else if (endsWith(name, ".plist")) {
            std::string xml(bytes->begin(), bytes->end());
            auto tree = eng::parsePlist(xml, name);
            ASSERT_TRUE(tree.has_value());
            // A plist with a "frames" entry is read as a sprite sheet, and any other must be a
            // particle effect. A third kind of plist would need its own branch here.
            if (tree->find("frames")) {
                auto sheet = eng::parseSheet(xml, name);
                ASSERT_TRUE(sheet.has_value());
                EXPECT_FALSE(sheet->frames.empty());
                // The image is looked up by the name the sheet gives, so a sheet that points to a
                // wrong page fails even if both files are sound.
                auto page = res.readFile(sheet->texture, "sheet image");
                ASSERT_TRUE(page.has_value());
                auto img = eng::Image::decode(*page);
                ASSERT_TRUE(img.has_value());
                // A frame may touch the page's edge but not cross it: x 100 with width 28 fits a
                // page 128 wide, x 101 does not.
                for (auto& f : sheet->frames) {
                    EXPECT_LE(f.x + f.width, img->width) << f.name;
                    EXPECT_LE(f.y + f.height, img->height) << f.name;
                }
            } else {
                auto particles = eng::parseParticles(xml, name);
                ASSERT_TRUE(particles.has_value());
                EXPECT_TRUE(res.readFile(particles->texture, "particle image").has_value());
            }
        } else if (endsWith(name, ".fnt")) {
            auto fnt = eng::parseFnt(std::string(bytes->begin(), bytes->end()), name);
            ASSERT_TRUE(fnt.has_value());
            // The std::string matters: looping over the bare literal would also visit its closing
            // zero character and ask for a glyph for it.
            for (char c : std::string("0123456789+-*/:?!%ABCXYZ"))
                EXPECT_NE(fnt->glyph(c), nullptr) << c;
            for (auto& page : fnt->pages)
                EXPECT_TRUE(eng::Image::load(page, res).has_value()) << page;
        } else if (endsWith(name, ".ttf")) {
            auto font = eng::TrueTypeFont::fromBytes(*bytes);
            ASSERT_TRUE(font);
            EXPECT_GT(font->rasterize("LEVEL 1", 30).width, 0);
        } else if (endsWith(name, ".mp3")) {
            EXPECT_TRUE(looksLikeMp3(*bytes));
        }
    }
    // Stays after the loop, so that it covers the reads of sheet pages, particle images and font
    // pages as well as the listed files.
    EXPECT_TRUE(res.missing().empty());
}

// Words set in the display font stay apart: "LEVEL COMPLETE!" and "LEVEL 10"
// show a word space of about a quarter em (kerning included; whole pixels),
// in the TrueType file and in every bitmap font drawn from it.
TEST_F(AssetManifest, TheDisplayFontKeepsWordsApart) {
    auto ttf = eng::TrueTypeFont::load("imagine_font.ttf", res);
    ASSERT_TRUE(ttf);
    for (float size : {26.0f, 60.0f, 110.0f}) {
        // Both texts hold the same two letters, so the difference in width is what the space adds.
        const float space =
            static_cast<float>(ttf->rasterize("L C", size).width - ttf->rasterize("LC", size).width);
        // The one pixel added allows for rounding to whole pixels. At size 26 a quarter is 6.5, so
        // a measured 6 passes and a 5 fails.
        EXPECT_GE(space + 1, 0.25f * size) << "at size " << size;
    }
    for (const std::string& name : manifest()) {
        if (!endsWith(name, ".fnt"))
            continue;
        auto bytes = res.readFile(name, "bitmap font");
        ASSERT_TRUE(bytes.has_value());
        auto fnt = eng::parseFnt(std::string(bytes->begin(), bytes->end()), name);
        ASSERT_TRUE(fnt.has_value());
        const eng::FntGlyph* space = fnt->glyph(' ');
        // Must be an ASSERT, since the next line reads through the pointer.
        ASSERT_NE(space, nullptr) << name;
        EXPECT_GE(space->xadvance, fnt->size / 4) << name;
    }
}

} // namespace
