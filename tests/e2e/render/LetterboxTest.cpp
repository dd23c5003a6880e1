// A window of another shape than the frame shows the frame letterboxed: the
// bars around the design area are one plain colour on every screen, with
// nothing of the scene drawn into them (not the main menu's wide white
// ground, not the panel parked above a level).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/resources/Image.h"
#include "support/GameDriver.h"
#include "support/TempDir.h"

namespace {

constexpr int kWidth = 900, kHeight = 700;

class LetterboxTest : public ::testing::Test {
  protected:
    LetterboxTest() {
        game.record().setBool("warningPresent", true);
        game.advance(3);
    }
    // The frame drawn into a 900 x 700 output, read back.
    eng::Image shoot(const std::string& name) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(game.screenshot(path, kWidth, kHeight));
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto image = eng::Image::decode(bytes);
        EXPECT_TRUE(image.has_value());
        return image ? std::move(*image) : eng::Image{};
    }
    static eng::Color3 at(const eng::Image& im, int x, int y) {
        const unsigned char* p = &im.pixels[static_cast<size_t>((y * im.width + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // Pixels of the bars above and below the design area (1136 x 640 fits
    // 900 x 507, so about 96 rows each) that are not the clear colour.
    static int barPixelsDrawnOn(const eng::Image& im) {
        int drawn = 0;
        for (int y = 0; y < kHeight; ++y) {
            if (y >= 94 && y < 606)
                continue;
            for (int x = 0; x < kWidth; ++x)
                if (!(at(im, x, y) == eng::Color3(0, 0, 0)))
                    ++drawn;
        }
        return drawn;
    }

    test::GameDriver game;
    test::TempDir dir{"letterbox"};
};

TEST_F(LetterboxTest, TheBarsStayPlainInTheMenuAndInALevel) {
    eng::Image menu = shoot("menu.png");
    ASSERT_EQ(menu.width, kWidth);
    EXPECT_EQ(barPixelsDrawnOn(menu), 0);
    EXPECT_NE(at(menu, 450, 350), eng::Color3(0, 0, 0)) << "the menu is drawn inside the area";

    game.advance(3);
    game.tap({568, 320}); // Play
    game.advance(3);
    game.tap({248, 384}); // level 1
    game.advance(3);
    ASSERT_TRUE(game.logged("LevelMenu: level 1 pressed."));
    eng::Image level = shoot("level.png");
    EXPECT_EQ(barPixelsDrawnOn(level), 0) << "the parked panel and the level's ground stay inside";
    EXPECT_NE(at(level, 450, 350), eng::Color3(0, 0, 0));

    // Larger than the frame, letterboxed: the pictures are scaled up and the
    // ground is whole (the software renderer once filled it as broken triangles).
    const std::string path = dir.file("level-large.png");
    ASSERT_TRUE(game.screenshot(path, 1280, 800));
    std::ifstream in(path, std::ios::binary);
    auto large = eng::Image::decode(
        std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(large.has_value());
    int black = 0, inside = 0;
    for (int y = 41; y < 759; ++y)
        for (int x = 0; x < 1280; ++x, ++inside) {
            const unsigned char* p = &large->pixels[static_cast<size_t>((y * 1280 + x) * 4)];
            black += p[0] + p[1] + p[2] < 30;
        }
    EXPECT_LT(black, inside / 100) << "black inside the design area";
}

} // namespace
