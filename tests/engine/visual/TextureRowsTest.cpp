// With libpng reading our files row by row (the desktop's decoder), the
// device takes a picture a band at a time and the texture never holds it; a
// file cut inside its pixels gives no texture and one log line.
#include "VisualFixture.h"
#include "backend/photo/LibraryPhotoDecoder.h"
#include "engine/Texture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

using namespace eng;
using visualtest::VisualTest;

namespace {

class TextureRowsTest : public VisualTest {
  protected:
    void SetUp() override {
        VisualTest::SetUp();
        writeImage("red.png", 4, 2, {255, 0, 0, 200});
        writeImage("sheet.png", 16, 8, {0, 0, 255, 255});
        PhotoDecoder::setShared(&m_rows);
    }
    void TearDown() override {
        PhotoDecoder::setShared(nullptr);
        Texture::setUploadDevice(nullptr);
        Texture::forgetDevice(&device);
        VisualTest::TearDown();
    }
    backend::LibraryPhotoDecoder m_rows;
};

TEST_F(TextureRowsTest, APictureGoesStraightToTheDeviceAndKnowsItIsOpaque) {
    writeImage("blue.png", 5, 3, {0, 0, 255, 255});
    std::ifstream in(path("sheet.png"), std::ios::binary);
    std::string png((std::istreambuf_iterator<char>(in)), {});
    writeText("cut.png", png.substr(0, png.find("IDAT") + 10));

    Texture::setUploadDevice(&device);
    RefPtr<Texture> blue = TextureCache::instance().get("blue.png");
    RefPtr<Texture> red = TextureCache::instance().get("red.png");
    RefPtr<Texture> cut = TextureCache::instance().get("cut.png");
    Texture::setUploadDevice(nullptr);

    ASSERT_TRUE(blue && red);
    EXPECT_TRUE(blue->pixels().empty());
    EXPECT_TRUE(blue->isOpaque());
    EXPECT_FALSE(red->isOpaque());
    ASSERT_EQ(device.textures.size(), 2u);
    const std::vector<uint8_t> oneBlue = {0, 0, 255, 255};
    const visualtest::RecordingDevice::Tex& got = device.textures.begin()->second;
    EXPECT_EQ(got.width, 5);
    EXPECT_EQ(got.height, 3);
    for (size_t i = 0; i < got.rgba.size(); i += 4)
        EXPECT_EQ(std::vector<uint8_t>(got.rgba.begin() + i, got.rgba.begin() + i + 4), oneBlue);
    EXPECT_FALSE(cut) << "cut inside its pixels";
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], testing::HasSubstr("cut.png"));
}

} // namespace
