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

// The image writer may hand over its output in several pieces, so each call adds to the string
// that the context pointer stands for.
void append(void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Makes a valid 4 x 4 picture in memory, JPEG or PNG, with every byte 200. The damaged samples are
// mostly cut or patched from it. The last argument differs by format: 90 is the JPEG quality, 16
// the PNG row length in bytes (4 pixels of 4 bytes).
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
    // A PNG chunk starts with a 4-byte length before its type name, so stepping back 4 from the
    // name gives the start of the chunk.
    size_t idat = png.find("IDAT") - 4;
    // The size of 12 must be given because the text begins with zero bytes, which would otherwise
    // end it at once. It covers the length, the type and the checksum, 4 bytes each, with no data
    // between them.
    const std::string empty("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12);
    return png.substr(0, idat) + empty + png.substr(idat);
}

// The 9 bytes that overran the reader: a Huffman table of 16 x 255 codes.
std::string jpegWithOverfullHuffmanTable() {
    std::string j = "\xFF\xD8\xFF\xC4";
    // The length of 0x13 is 19: 2 bytes for itself, 1 for the table id and 16 counts. With each
    // count at 255 the table claims 16 x 255 = 4080 codes, the number the expected reason quotes,
    // and no codes follow.
    j += std::string("\x00\x13\x00", 3);
    j += std::string(16, '\xFF');
    return j;
}

std::string pngClaimingAHugeChunk() {
    std::string png = picture(false);
    size_t idat = png.find("IDAT") - 4;
    // Only the stated length changes, to 0x7FFFFFF0 or 2147483632; the file keeps its real size,
    // so the chunk claims far more than is there.
    png.replace(idat, 4, "\x7F\xFF\xFF\xF0");
    return png;
}

TEST(DamagedImageTest, AnEmptyDataChunkIsSkipped) {
    const std::string png = pngWithEmptyDataChunk();
    auto img = eng::Image::decode(std::span(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 4);
}

// The bytes come from a function, not a stored string, so each sample is built when its test runs
// and not while the tests are being registered.
struct Damaged {
    const char* name;
    std::string (*make)();
    const char* reason;
};

// GoogleTest finds this by its argument type and prints the case name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const Damaged& d, std::ostream* os) {
    *os << d.name;
}

class DamagedAssetTest : public testing::TestWithParam<Damaged> {};

TEST_P(DamagedAssetTest, IsRefusedWithOneLogLineNamingFileAndReason) {
    ResourceTestDir dir;
    dir.write("damaged.png", GetParam().make());
    // The file is refused on each load, but the repeats must add nothing to the log.
    for (int i = 0; i < 53; ++i)
        EXPECT_FALSE(eng::Image::load("damaged.png", dir.res));
    // Stops the test here if the count is wrong, as the checks below read the first line.
    ASSERT_EQ(dir.logLines.size(), 1u);
    EXPECT_THAT(dir.logLines[0], HasSubstr("\"damaged.png\" (image: "));
    EXPECT_THAT(dir.logLines[0], HasSubstr(GetParam().reason));
    EXPECT_THAT(dir.logLines[0], testing::Not(HasSubstr("(null)")));
}

// The names become part of the test names, so they must be unique and free of spaces.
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
                                // The width sits at byte 16, after the 8-byte signature and the
                                // length and type of the first chunk. The explicit size of 4 keeps
                                // the zero bytes.
                                png.replace(16, 4, std::string("\x00\x01\x00\x00", 4)); // 65536 wide
                                return png;
                            },
                            "larger than a picture may be"}),
    [](const auto& info) { return std::string(info.param.name); });

// Installs a decoder for the whole process during each test. Only a pointer is handed over, so
// TearDown takes it back before the member is destroyed; the test without a decoder also relies on
// that.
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
        // Four bytes per pixel are expected for both formats, though a JPEG carries no alpha.
        EXPECT_EQ(img->pixels.size(), 4u * 4 * 4);
        // JPEG is lossy, so the value may stray a little from 200.
        EXPECT_NEAR(img->pixels[0], 200, 4);
    }
}

TEST_F(OutsidePictureTest, DamagedPhotosAreRefusedWithAReason) {
    // Beyond the two patched files there is a JPEG cut after 40 bytes, a bare signature of another
    // format and no bytes at all. Each must give a reason, not just a refusal.
    for (const std::string& bytes : {jpegWithOverfullHuffmanTable(), pngClaimingAHugeChunk(),
                                     picture(true).substr(0, 40), std::string("GIF89a"), std::string()}) {
        std::string why;
        EXPECT_FALSE(decode(bytes, why));
        EXPECT_FALSE(why.empty());
    }
}

TEST(OutsidePicture, WithoutADecoderEveryPhotoIsRefused) {
    std::string why;
    // The picture is good and the test does not use the fixture, so the absent decoder is the only
    // cause for refusal.
    std::string png = picture(false);
    EXPECT_FALSE(eng::Image::decodeOutside(
        std::span(reinterpret_cast<const unsigned char*>(png.data()), png.size()), why));
    EXPECT_THAT(why, HasSubstr("no decoder"));
}

// A damaged copy of the photo placeholder: its coded data leads the built-in
// JPEG reader into shifting by more than a word. Our JPEG files go to the
// photo decoder when the platform has one, which refuses it or reads it.
std::string placeholderWithRunawayCodes() {
    const char* hex =
        "ffd8ffe000104a46494600010100000100010000ffdb0084000302020302020303030304030304050805050404050a07"
        "0706080c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f17181614181214151401030404050405"
        "09050509140d0b0d14141414141414141414141414141414141414141414141414141414141414141414141414141414"
        "14141414141414141414ffc00011080064006403012200021101031101ffc401a2000001050101010101010000000000"
        "0000000102030405060708090a0b100002010303020403050504040000017d0102030004110512213041061351610722"
        "7114328191a1082342b1c11552d1ffffff0d7282090a161718191a25262728292a3435363738393a434445464748494a"
        "535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa232a4a5a6a7a8"
        "a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9"
        "fa0100030101010101010101010000000000000102030405060708090a0b110002010204040304070504040001027700"
        "0102031104052131061241510761711322328108144291a1b1c109233352f0156272d10a162434e125f11718191a2627"
        "28292a35363738393a434445464748494a535455565758595a636465666768696a737475767778797a82838485868788"
        "898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae2"
        "e3e4e5e6e7e8e9eaf2f3f4f5f6f7f8f9faffda000c03010002110311003f00fb368a28a0028a28a0028a28a0028a28a0"
        "028a28a0028a28a0028a28a0028a28a0028a28a002afe9da0ea1ab0cda5a4b32ff007c2e17f33c574de03f06a6affe9f"
        "ffd8ffe000104a02494600010100000100010000ffdb0084000302020302020303030304030304050805050404050a07"
        "0706080c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f17181614181214151401030404050405"
        "09050509140d0b0d14141414141414141414141414141414141414141414141414141414141414141414141414141414"
        "14141414141414141414ffc000110800640064030122000211ff11010103c401a2000001050101010101010000000000"
        "0000000102030405060708090a0b100002010303020403050504040000017d0102030004110512213141061351610722"
        "7114328191a1082342b1c11552d1f02433627282090a161718191a25262728292a3435363738393a434445464748494a"
        "535455565758595a636465666768696a737475767778797a838485868788898a92939495969798999aa2a3a4a5a6a7a8"
        "a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d77abbad15d8d9dae1b1e2";
    std::string bytes;
    // Two digits make one byte, so "ff" becomes 255. Testing both characters stops the loop at the
    // end of the text without reading past it.
    for (const char* p = hex; p[0] && p[1]; p += 2)
        bytes += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
    return bytes;
}

TEST_F(OutsidePictureTest, OurJpegFilesGoToThePhotoDecoder) {
    const std::string good = picture(true);
    auto img =
        eng::Image::decode(std::span(reinterpret_cast<const unsigned char*>(good.data()), good.size()));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixels.size(), 4u * 4 * 4);
    // Under the sanitizers a single wild shift fails this test.
    const std::string damaged = placeholderWithRunawayCodes();
    std::string why;
    auto maybe = eng::Image::decode(
        std::span(reinterpret_cast<const unsigned char*>(damaged.data()), damaged.size()), &why);
    // Either outcome passes, because decoders differ in how much damage they put up with. A
    // picture that is returned must have a full pixel buffer, and a refusal must say why.
    if (maybe) {
        EXPECT_EQ(maybe->pixels.size(), static_cast<size_t>(maybe->width) * maybe->height * 4);
    } else {
        EXPECT_THAT(why, HasSubstr("damaged JPEG"));
    }
}

} // namespace
