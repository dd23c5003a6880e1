// Our own pictures read a band of rows at a time: through libpng on the
// desktop they come out exactly as the engine's whole-picture reader gives
// them, whatever the PNG's colour type and depth; what libpng is not asked to
// read (interlaced files, JPEG) is decoded whole; a file cut inside its
// picture data fails while it is read, with a reason.
#include "ResourceTestDir.h"
#include "backend/photo/LibraryPhotoDecoder.h"
#include "engine/resources/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

namespace {

using restest::ResourceTestDir;

// Both sizes are awkward on purpose of coverage: 11 rows do not divide into bands of three, and 7
// pixels of 1, 2 or 4 bits (7, 14 or 28 bits) end inside a byte.
constexpr int kW = 7, kH = 11;

// One PNG flavour for writePng to produce; colorType and depth go to libpng as they are, so they
// must be a pair PNG allows.
struct Kind {
    const char* name;
    int colorType;
    int depth;
    bool transparentKey; // a tRNS chunk: palette alphas, or one grey or RGB value made clear
    bool interlaced;
};

void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}

// libpng's write callback. The io pointer is the std::string given to png_set_write_fn, and each
// call appends, because the file arrives in many pieces.
void toString(png_structp png, png_bytep data, size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// A PNG of that kind whose samples run through every value the depth has.
std::string writePng(const Kind& k) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, toString, nullptr);
    png_set_IHDR(png, info, kW, kH, k.depth, k.colorType,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    png_byte alphas[16];
    for (int i = 0; i < 16; ++i) {
        // The largest index, 15, gives 240, 120 and 75, so no channel overflows its byte and all
        // 16 colours differ.
        palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                      static_cast<png_byte>(i * 5)};
        // 15 * 17 = 255, so the alphas run in even steps from clear to opaque.
        alphas[i] = static_cast<png_byte>(i * 17);
    }
    // Depth 2 gives 3, depth 8 gives 255 and depth 16 gives 65535.
    const int maxSample = (1 << k.depth) - 1;
    if (k.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette, 16);
        if (k.transparentKey)
            png_set_tRNS(png, info, alphas, 16, nullptr);
    } else if (k.transparentKey) {
        png_color_16 key{};
        // The clear value lies within the depth's range: 1 for 2-bit grey, 85 for 8-bit samples.
        // An RGB pixel turns clear only if all three of its channels match.
        key.gray = key.red = key.green = key.blue = static_cast<png_uint_16>(maxSample / 3);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // Writes all that precedes the picture data, so the palette and the tRNS chunk have to be set
    // by now.
    png_write_info(png, info);
    const int bytesPerSample = k.depth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(kH, std::vector<png_byte>(png_get_rowbytes(png, info)));
    int n = 0;
    for (auto& row : rows) {
        // Below 8 bits a byte packs several samples, so whole bytes are filled. Any byte will do,
        // even for the 4-bit palette, whose indices 0 to 15 all have an entry. The bytes go 11,
        // 48, 85 and so on; as 37 is odd, 256 of them pass before one repeats.
        if (k.depth < 8) {
            for (auto& byte : row)
                byte = static_cast<png_byte>(n++ * 37 + 11);
            continue;
        }
        for (size_t s = 0; s < row.size() / bytesPerSample; ++s) {
            // The product wraps in 32 bits and the shift leaves 25, so the cast to int cannot go
            // negative. At 8 bits the first two samples are 0 and 243.
            const int sample = static_cast<int>((n++ * 2654435761u) >> 7) % (maxSample + 1);
            // An 8-bit index could reach 255 but the palette has 16 entries, so 243 becomes 3.
            const int value = k.colorType == PNG_COLOR_TYPE_PALETTE ? sample % 16 : sample;
            if (bytesPerSample == 2) {
                // PNG stores 16-bit samples with the high byte first.
                row[2 * s] = static_cast<png_byte>(value >> 8);
                row[2 * s + 1] = static_cast<png_byte>(value);
            } else {
                row[s] = static_cast<png_byte>(value);
            }
        }
    }
    // png_write_image takes one pointer per row and makes all the Adam7 passes itself, so the
    // interlaced kind needs no loop of its own.
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Installs a real decoder as the shared one for each test and takes it out in TearDown, before the
// member it points to is destroyed.
class RowsTest : public testing::Test {
  protected:
    void SetUp() override { eng::PhotoDecoder::setShared(&m_decoder); }
    void TearDown() override { eng::PhotoDecoder::setShared(nullptr); }

    // Every row of the file, read in bands of three (the last one shorter).
    static std::vector<unsigned char> readAll(eng::ImageRows& rows) {
        std::vector<unsigned char> all(static_cast<size_t>(rows.width()) * rows.height() * 4);
        const size_t stride = static_cast<size_t>(rows.width()) * 4;
        // With 11 rows the bands start at 0, 3, 6 and 9, and the last asks for min(3, 2) = 2. Each
        // band lands at its own place in the buffer, so a band that came out of order or short
        // would show in the comparison.
        for (int y = 0; y < rows.height(); y += 3)
            EXPECT_TRUE(rows.read(all.data() + y * stride, std::min(3, rows.height() - y))) << rows.why();
        return all;
    }
    // The span only refers to the string, which therefore has to outlive it.
    static std::span<const unsigned char> bytesOf(const std::string& s) {
        return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
    }

    ResourceTestDir dir;
    backend::LibraryPhotoDecoder m_decoder;
};

class EveryKindOfPng : public RowsTest, public testing::WithParamInterface<Kind> {};

TEST_P(EveryKindOfPng, ReadsRowByRowExactlyAsDecodedWhole) {
    const std::string png = writePng(GetParam());
    dir.write("kind.png", png);
    std::unique_ptr<eng::ImageRows> rows = eng::ImageRows::open("kind.png", dir.res);
    ASSERT_TRUE(rows);
    std::optional<eng::Image> whole = eng::Image::decode(bytesOf(png));
    ASSERT_TRUE(whole);
    EXPECT_EQ(rows->width(), kW);
    EXPECT_EQ(rows->height(), kH);
    EXPECT_EQ(readAll(*rows), whole->pixels);
    // The buffer has room for the row; the refusal is purely because all rows have been handed
    // out.
    EXPECT_FALSE(rows->read(whole->pixels.data(), 1)) << "nothing after the last row";
    // Matching pixels do not show which reader made them, as open() succeeds by either way. Asking
    // the decoder directly does: null means that it left the file to whole-picture decoding.
    const bool byLibpng =
        m_decoder.openRows(std::make_shared<const std::vector<unsigned char>>(png.begin(), png.end())) !=
        nullptr;
    // Only the interlaced kind may be declined, and the line below checks that falling back is not
    // logged as a problem.
    EXPECT_EQ(byLibpng, !GetParam().interlaced);
    EXPECT_TRUE(dir.logLines.empty());
}

// The last argument names each case after its Kind; GoogleTest needs these names unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pngs, EveryKindOfPng,
                         testing::Values(Kind{"Rgba8", PNG_COLOR_TYPE_RGBA, 8, false, false},
                                         Kind{"Rgba16", PNG_COLOR_TYPE_RGBA, 16, false, false},
                                         Kind{"Rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
                                         Kind{"Rgb8Keyed", PNG_COLOR_TYPE_RGB, 8, true, false},
                                         Kind{"Rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
                                         Kind{"Grey1", PNG_COLOR_TYPE_GRAY, 1, false, false},
                                         Kind{"Grey2Keyed", PNG_COLOR_TYPE_GRAY, 2, true, false},
                                         Kind{"Grey4", PNG_COLOR_TYPE_GRAY, 4, false, false},
                                         Kind{"Grey8Keyed", PNG_COLOR_TYPE_GRAY, 8, true, false},
                                         Kind{"Grey16", PNG_COLOR_TYPE_GRAY, 16, false, false},
                                         Kind{"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
                                         Kind{"Palette4", PNG_COLOR_TYPE_PALETTE, 4, false, false},
                                         Kind{"Palette8Alphas", PNG_COLOR_TYPE_PALETTE, 8, true, false},
                                         Kind{"InterlacedRgba8", PNG_COLOR_TYPE_RGBA, 8, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// JPEG is lossy, so the rows are compared with the whole decode of the same bytes and not with the
// 180s that went in.
TEST_F(RowsTest, AJpegIsDecodedWholeAndHandedOutInRows) {
    std::vector<unsigned char> rgba(kW * kH * 4, 180);
    std::string jpeg;
    stbi_write_jpg_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &jpeg, kW, kH, 4, rgba.data(), 90);
    dir.write("photo.jpg", jpeg);
    std::unique_ptr<eng::ImageRows> rows = eng::ImageRows::open("photo.jpg", dir.res);
    ASSERT_TRUE(rows);
    EXPECT_EQ(readAll(*rows), eng::Image::decode(bytesOf(jpeg))->pixels);
}

TEST_F(RowsTest, AFileCutInsideItsPictureFailsWhileReadWithAReason) {
    const std::string png = writePng({"Rgba8", PNG_COLOR_TYPE_RGBA, 8, false, false});
    // find gives the place of the chunk's type, 4 bytes long, so + 12 keeps the type and 8 bytes
    // of compressed data: enough to open the file, too little for its 11 rows.
    const size_t data = png.find("IDAT");
    dir.write("cut.png", png.substr(0, data + 12));
    std::unique_ptr<eng::ImageRows> rows = eng::ImageRows::open("cut.png", dir.res);
    ASSERT_TRUE(rows) << "the header is whole";
    std::vector<unsigned char> all(kW * kH * 4);
    EXPECT_FALSE(rows->read(all.data(), kH));
    EXPECT_FALSE(rows->why().empty());
    EXPECT_FALSE(rows->read(all.data(), 1)) << "a failed file stays failed";
}

// Three rounds of two failures make two log lines, one per name, in the order in which they first
// failed.
TEST_F(RowsTest, WhatCannotBeOpenedIsReportedOnceWithItsReason) {
    dir.write("text.png", "just text");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(eng::ImageRows::open("text.png", dir.res));
        EXPECT_FALSE(eng::ImageRows::open("none.png", dir.res));
    }
    ASSERT_EQ(dir.logLines.size(), 2u);
    EXPECT_THAT(dir.logLines[0], testing::HasSubstr("neither PNG nor JPEG"));
    EXPECT_THAT(dir.logLines[1], testing::HasSubstr("none.png"));
}

} // namespace
