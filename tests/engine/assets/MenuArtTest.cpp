// A few things of the generated menu art a player would notice: headers
// without stray marks, a caption that reads on the red bar it sits on, and
// promotion icons whose card backs cover them exactly as they turn.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Image.h"
#include "engine/resources/ResourcePath.h"

namespace {

class MenuArt : public ::testing::Test {
  protected:
    eng::Image load(const std::string& name) {
        auto image = eng::Image::load(name, res);
        EXPECT_TRUE(image.has_value()) << name;
        return image ? std::move(*image) : eng::Image{};
    }
    static const unsigned char* at(const eng::Image& im, int x, int y) {
        return &im.pixels[static_cast<size_t>((y * im.width + x) * 4)];
    }
    eng::ResourcePath res{ZINTARA_RESOURCE_ROOT, "iphonehd"};
};

TEST_F(MenuArt, HeadersCarryOnlyTheirTitle) {
    for (const char* name :
         {"zagolovok_box_grey_1.png", "zagolovok_box_grey_2.png", "zagolovok_stat_grey.png"}) {
        const eng::Image im = load(name);
        ASSERT_GT(im.width, 80) << name;
        // The corner, well clear of the centred title, is the plain block.
        const unsigned char* plain = at(im, im.width / 2, 4);
        for (int y = 4; y < 60; ++y)
            for (int x = 4; x < 60; ++x)
                for (int k = 0; k < 3; ++k)
                    ASSERT_NEAR(at(im, x, y)[k], plain[k], 6) << name << " at " << x << "," << y;
    }
}

TEST_F(MenuArt, TheProgressCaptionIsWhiteForTheRedBar) {
    const eng::Image im = load("t_game_progress.png");
    int ink = 0;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x) {
            const unsigned char* p = at(im, x, y);
            if (p[3] < 200)
                continue;
            ++ink;
            EXPECT_GE(p[0] + p[1] + p[2], 3 * 240) << x << "," << y;
        }
    EXPECT_GT(ink, 100);
}

TEST_F(MenuArt, EachCardBackCoversItsIconExactly) {
    const eng::Image back = load("icon_back.png");
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "promo_icon" + std::to_string(i) + ".png";
        const eng::Image icon = load(name);
        ASSERT_EQ(icon.width, back.width);
        ASSERT_EQ(icon.height, back.height);
        int outside = 0;
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x)
                if (at(icon, x, y)[3] > 16 && at(back, x, y)[3] < at(icon, x, y)[3] - 16)
                    ++outside;
        EXPECT_EQ(outside, 0) << name << " shows round its card back";
        // Rounded corners, like the tile they turn from.
        EXPECT_EQ(at(icon, 0, 0)[3], 0) << name;
    }
}

} // namespace
