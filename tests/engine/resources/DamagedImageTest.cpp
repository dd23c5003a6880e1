// Damaged pictures: our own files are screened before the fast reader sees
// them, pictures from outside go through the decoder made for them, and
// each failure is one log line naming the file and the reason.
#include "ResourceTestDir.h"
#include "backend/photo/LibraryPhotoDecoder.h"
#include "engine/resources/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb_image_write.h>
#include <string>

namespace {

using restest::ResourceTestDir;
using testing::HasSubstr;

void append(void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

std::string picture(bool jpeg) {
    std::vector<unsigned char> rgba(4 * 4 * 4, 200);
    std::string out;
    if (jpeg)
        stbi_write_jpg_to_func(append, &out, 4, 4, 4, rgba.data(), 90);
    else
        stbi_write_png_to_func(append, &out, 4, 4, 4, rgba.data(), 16);
    return out;
}

// A PNG with an image-data chunk of no bytes before the real one.
std::string pngWithEmptyDataChunk() {
    std::string png = picture(false);
    size_t idat = png.find("IDAT") - 4;
    const std::string empty("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12);
    return png.substr(0, idat) + empty + png.substr(idat);
}

// The 9 bytes that overran the reader: a Huffman table of 16 x 255 codes.
std::string jpegWithOverfullHuffmanTable() {
    std::string j = "\xFF\xD8\xFF\xC4";
    j += std::string("\x00\x13\x00", 3);
    j += std::string(16, '\xFF');
    return j;
}

std::string pngClaimingAHugeChunk() {
    std::string png = picture(false);
    size_t idat = png.find("IDAT") - 4;
    png.replace(idat, 4, "\x7F\xFF\xFF\xF0");
    return png;
}

TEST(DamagedImageTest, AnEmptyDataChunkIsSkipped) {
    const std::string png = pngWithEmptyDataChunk();
    auto img = eng::Image::decode(std::span(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 4);
}

struct Damaged {
    const char* name;
    std::string (*make)();
    const char* reason;
};

void PrintTo(const Damaged& d, std::ostream* os) {
    *os << d.name;
}

class DamagedAssetTest : public testing::TestWithParam<Damaged> {};

TEST_P(DamagedAssetTest, IsRefusedWithOneLogLineNamingFileAndReason) {
    ResourceTestDir dir;
    dir.write("damaged.png", GetParam().make());
    for (int i = 0; i < 53; ++i)
        EXPECT_FALSE(eng::Image::load("damaged.png", dir.res));
    ASSERT_EQ(dir.logLines.size(), 1u);
    EXPECT_THAT(dir.logLines[0], HasSubstr("\"damaged.png\" (image: "));
    EXPECT_THAT(dir.logLines[0], HasSubstr(GetParam().reason));
    EXPECT_THAT(dir.logLines[0], testing::Not(HasSubstr("(null)")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedAssetTest,
    testing::Values(Damaged{"Empty", [] { return std::string(); }, "empty file"},
                    Damaged{"OverfullHuffmanTable", jpegWithOverfullHuffmanTable,
                            "a Huffman table of 4080 codes"},
                    Damaged{"HugeChunk", pngClaimingAHugeChunk, "a chunk of 2147483632 bytes"},
                    Damaged{"Text", [] { return std::string("just text"); }, "neither PNG nor JPEG"},
                    Damaged{"TooLarge",
                            [] {
                                std::string png = picture(false);
                                png.replace(16, 4, std::string("\x00\x01\x00\x00", 4)); // 65536 wide
                                return png;
                            },
                            "larger than a picture may be"}),
    [](const auto& info) { return std::string(info.param.name); });

class OutsidePictureTest : public testing::Test {
  protected:
    void SetUp() override { eng::PhotoDecoder::setShared(&m_decoder); }
    void TearDown() override { eng::PhotoDecoder::setShared(nullptr); }
    std::optional<eng::Image> decode(const std::string& bytes, std::string& why) {
        return eng::Image::decodeOutside(
            std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), why);
    }
    backend::LibraryPhotoDecoder m_decoder;
};

TEST_F(OutsidePictureTest, GoodPhotosDecode) {
    for (bool jpeg : {false, true}) {
        std::string why;
        auto img = decode(picture(jpeg), why);
        ASSERT_TRUE(img) << why;
        EXPECT_EQ(img->width, 4);
        EXPECT_EQ(img->pixels.size(), 4u * 4 * 4);
        EXPECT_NEAR(img->pixels[0], 200, 4);
    }
}

TEST_F(OutsidePictureTest, DamagedPhotosAreRefusedWithAReason) {
    for (const std::string& bytes : {jpegWithOverfullHuffmanTable(), pngClaimingAHugeChunk(),
                                     picture(true).substr(0, 40), std::string("GIF89a"), std::string()}) {
        std::string why;
        EXPECT_FALSE(decode(bytes, why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(OutsidePicture, WithoutADecoderEveryPhotoIsRefused) {
    std::string why;
    std::string png = picture(false);
    EXPECT_FALSE(eng::Image::decodeOutside(
        std::span(reinterpret_cast<const unsigned char*>(png.data()), png.size()), why));
    EXPECT_THAT(why, HasSubstr("no decoder"));
}

} // namespace
