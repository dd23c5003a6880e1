/*
 * Round-trips pictures through writePng and Image::load, and checks that failures come back as
 * empty results or false. Files live in a ResourceTestDir, whose ResourcePath also records the
 * names that could not be loaded.
 */
#include "engine/resources/Image.h"
#include "ResourceTestDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stb_image_write.h>

namespace {

using restest::ResourceTestDir;

// 3 x 2: opaque red, half-transparent green, fully transparent blue with
// colour kept (straight alpha), then a grey row.
const std::vector<unsigned char> kPixels = {
    255, 0,  0,  255, 0,   255, 0,   128, 0,   0,   255, 0,   //
    10,  20, 30, 255, 100, 100, 100, 255, 200, 200, 200, 255, //
};

TEST(Image, PngRoundTripKeepsEveryByte) {
    ResourceTestDir dir;
    ASSERT_TRUE(eng::writePng(dir.pathOf("tiny.png"), kPixels.data(), 3, 2));
    auto img = eng::Image::load("tiny.png", dir.res);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 3);
    EXPECT_EQ(img->height, 2);
    EXPECT_EQ(img->pixels, kPixels);
}

TEST(Image, JpegDecodesToOpaqueRgba) {
    ResourceTestDir dir;
    std::vector<unsigned char> rgb(16 * 16 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3)
        rgb[i] = 200, rgb[i + 1] = 40, rgb[i + 2] = 90;
    ASSERT_TRUE(stbi_write_jpg(dir.pathOf("photo.jpg").c_str(), 16, 16, 3, rgb.data(), 95));
    auto img = eng::Image::load("photo.jpg", dir.res);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, 16);
    ASSERT_EQ(img->height, 16);
    // The pixel at (8, 8), byte 544, well inside the flat colour. JPEG is lossy, hence the
    // tolerance of 6; the alpha is not stored in the file and must come out as exactly 255.
    const unsigned char* px = &img->pixels[(8 * 16 + 8) * 4];
    EXPECT_NEAR(px[0], 200, 6);
    EXPECT_NEAR(px[1], 40, 6);
    EXPECT_NEAR(px[2], 90, 6);
    EXPECT_EQ(px[3], 255);
}

TEST(Image, GarbageIsNotAnImage) {
    ResourceTestDir dir;
    // A valid PNG signature with nonsense after it, so the format is recognised and the decoding
    // itself has to fail.
    const std::string pngHeaderThenJunk = "\x89PNG\r\n\x1a\n-junk-";
    dir.write("broken.png", pngHeaderThenJunk);
    EXPECT_FALSE(eng::Image::decode({}));
    EXPECT_FALSE(eng::Image::load("broken.png", dir.res));
    EXPECT_FALSE(eng::Image::load("none.png", dir.res));
    // An undecodable file is recorded just like an absent one.
    EXPECT_EQ(dir.res.missing(), (std::vector<std::string>{"broken.png", "none.png"}));
}

TEST(Image, WritePngRefusesNonsense) {
    ResourceTestDir dir;
    EXPECT_FALSE(eng::writePng(dir.pathOf("a.png"), nullptr, 1, 1));
    EXPECT_FALSE(eng::writePng(dir.pathOf("b.png"), kPixels.data(), 0, 2));
    EXPECT_FALSE(eng::writePng((dir.root() / "no" / "such" / "dir.png").string(), kPixels.data(), 3, 2));
}

} // namespace
