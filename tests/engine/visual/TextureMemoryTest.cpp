// One copy of each picture: decoded pixels go once the device holds them and
// come back for a device made anew; a scene's pictures go with the scene
// unless it is kept; a sheet that went comes back when a frame of it is
// asked for.
#include "VisualFixture.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"

using namespace eng;
using visualtest::VisualTest;

namespace {

const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>texture</key><string>sheet.png</string>
  <key>frames</key>
  <dict>
    <key>left.png</key>
    <dict><key>rect</key><string>{0,0,8,8}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>original</key><string>{8,8}</string></dict>
    <key>right.png</key>
    <dict><key>rect</key><string>{8,0,8,8}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>original</key><string>{8,8}</string></dict>
  </dict>
</dict>
</plist>
)";

class TextureMemoryTest : public VisualTest {
  protected:
    void SetUp() override {
        VisualTest::SetUp();
        writeImage("red.png", 4, 2, {255, 0, 0, 200});
        writeImage("sheet.png", 16, 8, {0, 0, 255, 255});
        writeText("sheet.plist", kSheet);
    }
    void TearDown() override {
        Texture::forgetDevice(&device);
        VisualTest::TearDown();
    }
    // The bytes the device was last given for the texture drawn first.
    std::vector<uint8_t> uploaded() const { return device.textures.at(device.batches.at(0).texture).rgba; }
};

TEST_F(TextureMemoryTest, PixelsGoOnceUploadedAndComeBackForANewDevice) {
    RefPtr<Texture> red = TextureCache::instance().get("red.png");
    ASSERT_TRUE(red);
    EXPECT_EQ(red->pixels().size(), 4u * 2 * 4) << "decoded until a device takes them";
    auto sprite = Sprite::create("red.png");
    drawTree(*sprite);
    const std::vector<uint8_t> first = uploaded();
    EXPECT_TRUE(red->pixels().empty());
    EXPECT_EQ(red->width(), 4);
    EXPECT_EQ(red->height(), 2);

    // The device is made anew: the picture is decoded again for it.
    Texture::forgetDevice(&device);
    device.textures.clear();
    drawTree(*sprite);
    EXPECT_EQ(uploaded(), first);
    EXPECT_TRUE(red->pixels().empty());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(TextureMemoryTest, ALabelLaysItsLinesOutAgainForANewDevice) {
    if (!copyIn("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "sans.ttf"))
        GTEST_SKIP() << "DejaVuSans.ttf is not installed";
    auto label = TextLabel::create("Hi\nthere", "sans.ttf", 24);
    drawTree(*label);
    const std::vector<uint8_t> first = uploaded();
    EXPECT_TRUE(label->texture()->pixels().empty());
    Texture::forgetDevice(&device);
    device.textures.clear();
    drawTree(*label);
    EXPECT_EQ(uploaded(), first);

    // A new text replaces the old one on the device and is freed in turn.
    label->setText("Bye");
    drawTree(*label);
    EXPECT_NE(uploaded(), first);
    EXPECT_TRUE(label->texture()->pixels().empty());
}

TEST_F(TextureMemoryTest, PixelsWithNoSourceAreKept) {
    auto t = Texture::createFromPixels(1, 1, {1, 2, 3, 4}, "made");
    auto sprite = Sprite::createWithTexture(t);
    drawTree(*sprite);
    EXPECT_EQ(t->pixels(), std::vector<uint8_t>({1, 2, 3, 4}));
}

TEST_F(TextureMemoryTest, WithAnUploadDeviceAPictureGoesToItAtOnce) {
    Texture::setUploadDevice(&device);
    RefPtr<Texture> red = TextureCache::instance().get("red.png");
    Texture::setUploadDevice(nullptr);
    EXPECT_EQ(device.textures.size(), 1u);
    EXPECT_TRUE(red->pixels().empty());
    // Drawn later, it is not sent again.
    drawTree(*Sprite::create("red.png"));
    EXPECT_EQ(device.textures.size(), 1u);
}

TEST_F(TextureMemoryTest, AScenesPicturesGoWithItAndAKeptScenesStay) {
    auto& scenes = SceneManager::instance();
    auto& frames = SpriteFrameCache::instance();
    auto& textures = TextureCache::instance();
    RefPtr<Scene> kept = Scene::create();
    kept->addChild(Sprite::create("red.png"));
    scenes.runScene(kept);
    steps(1);

    // A level: a sheet, one of its frames shown.
    {
        auto level = Scene::create();
        ASSERT_TRUE(frames.addSheet("sheet.plist"));
        level->addChild(Sprite::createWithFrameName("left.png"));
        scenes.replaceScene(level);
    }
    steps(1);
    EXPECT_TRUE(textures.contains("red.png")) << "the kept scene holds it";
    EXPECT_TRUE(textures.contains("sheet.png"));

    // Back to the kept scene: the level is gone and its sheet with it.
    scenes.replaceScene(kept);
    steps(1);
    EXPECT_FALSE(textures.contains("sheet.png"));
    EXPECT_FALSE(frames.hasSheet("sheet.plist"));
    EXPECT_EQ(frames.find("right.png"), nullptr);
    EXPECT_TRUE(textures.contains("red.png"));

    // Asked for by name, a frame of the sheet brings it back.
    SpriteFrame* right = frames.frame("right.png");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->rect, Rect(8, 0, 8, 8));
    EXPECT_TRUE(frames.hasSheet("sheet.plist"));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(TextureMemoryTest, ASheetStaysWhileAnyOfItsFramesIsShown) {
    auto& scenes = SceneManager::instance();
    auto& frames = SpriteFrameCache::instance();
    RefPtr<Scene> menu = Scene::create();
    ASSERT_TRUE(frames.addSheet("sheet.plist"));
    menu->addChild(Sprite::createWithFrameName("right.png"));
    scenes.runScene(menu);
    steps(1);
    scenes.replaceScene(Scene::create());
    steps(1);
    EXPECT_TRUE(frames.hasSheet("sheet.plist"));
    EXPECT_NE(frames.find("left.png"), nullptr) << "the frames nobody shows stay with their sheet";
}

} // namespace
