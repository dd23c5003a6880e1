// What the renderer leaves out or hands over more cheaply, and what it must
// pass on as given. The pixels are compared with the full drawing on every
// screenshot the game tests take; here each rule is pinned down.
#include <functional>

#include "VisualFixture.h"
#include "engine/ColorLayer.h"
#include "engine/Sprite.h"

using namespace eng;
using visualtest::RecordingDevice;
using visualtest::VisualTest;

namespace {

// A sheet whose left half is opaque and whose right half has one see-through pixel.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>texture</key><string>half.png</string>
  <key>frames</key>
  <dict>
    <key>solid.png</key>
    <dict><key>rect</key><string>{0,0,16,16}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>original</key><string>{16,16}</string></dict>
    <key>holed.png</key>
    <dict><key>rect</key><string>{16,0,16,16}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>original</key><string>{16,16}</string></dict>
  </dict>
</dict>
</plist>
)";

class DrawShortcutsTest : public VisualTest {
  protected:
    void SetUp() override {
        VisualTest::SetUp();
        writeImage("opaque.png", 20, 10);
        writeImage("glass.png", 20, 10, {255, 255, 255, 254});
        std::vector<unsigned char> px(32 * 16 * 4, 255);
        px[(5 * 32 + 20) * 4 + 3] = 0;
        ASSERT_TRUE(writePng(path("half.png"), px.data(), 32, 16));
        writeText("half.plist", kSheet);
        ASSERT_TRUE(SpriteFrameCache::instance().addSheet("half.plist"));
    }
    // Drawn at a place on whole pixels.
    RecordingDevice& drawAt(Node& n, Vec2 p = {100, 100}) {
        n.setPosition(p);
        return drawTree(n);
    }
};

TEST_F(DrawShortcutsTest, AnInvisibleQuadIsLeftOutOnlyWhereItsAlphaScalesTheSource) {
    struct Case {
        const char* name;
        BlendFunc blend;
        bool leftOut;
    } cases[] = {
        {"normal", BlendFunc::normal(), true},
        {"alpha additive", BlendFunc::alphaAdditive(), true},
        // The source's alpha does not weigh the colour: a transparent quad still adds or darkens.
        {"additive", BlendFunc::additive(), false},
        {"multiply", BlendFunc::multiply(), false},
        {"modulate", BlendFunc::modulate(), false},
        {"premultiplied", BlendFunc::premultiplied(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = Sprite::create("glass.png");
        s->setBlendFunc(c.blend);
        s->setOpacity(0);
        EXPECT_EQ(drawAt(*s).quads(), c.leftOut ? 0u : 1u);
        EXPECT_EQ(renderer.quadsSkipped(), c.leftOut ? 1 : 0);
        s->setOpacity(1);
        EXPECT_EQ(drawAt(*s).quads(), 1u);
    }
    // A layer at opacity 0 too.
    auto layer = ColorLayer::create({10, 20, 30, 0}, 50, 50);
    EXPECT_EQ(drawAt(*layer).quads(), 0u);
}

TEST_F(DrawShortcutsTest, ASolidOnWholePixelsIsAFill) {
    auto layer = ColorLayer::create({10, 20, 30, 255}, 100, 50);
    auto& dev = drawAt(*layer, {5, 7});
    ASSERT_EQ(dev.fills.size(), 1u);
    EXPECT_EQ(dev.fills[0].rect, Rect(5, 7, 100, 50));
    EXPECT_EQ(dev.fills[0].color, Color4(10, 20, 30, 255));
    EXPECT_EQ(dev.fills[0].blend, BlendFunc::opaque());

    // Off whole pixels it stays two triangles, unblended all the same.
    EXPECT_TRUE(drawAt(*layer, {5.5f, 7}).fills.empty());
    ASSERT_EQ(device.batches.size(), 1u);
    EXPECT_EQ(device.batches[0].blend, BlendFunc::opaque());

    // See-through, a fill that blends.
    layer->setOpacity(128);
    ASSERT_EQ(drawAt(*layer).fills.size(), 1u);
    EXPECT_EQ(device.fills[0].blend, BlendFunc::normal());
    EXPECT_EQ(device.fills[0].color.a, 128);
    // Under another blend it is drawn as it comes.
    layer->setOpacity(255);
    layer->setBlendFunc(BlendFunc::multiply());
    EXPECT_TRUE(drawAt(*layer).fills.empty());
    EXPECT_EQ(device.batches.at(0).blend, BlendFunc::multiply());
}

TEST_F(DrawShortcutsTest, AnOpaquePictureAtFullOpacityIsCopiedWithoutBlending) {
    struct Case {
        const char* name;
        std::function<RefPtr<Sprite>()> make;
        BlendFunc sent;
    } cases[] = {
        {"opaque picture", [] { return Sprite::create("opaque.png"); }, BlendFunc::opaque()},
        {"opaque picture, faded",
         [] {
             auto s = Sprite::create("opaque.png");
             s->setOpacity(254);
             return s;
         },
         BlendFunc::normal()},
        {"opaque picture, tinted",
         [] {
             auto s = Sprite::create("opaque.png");
             s->setColor({200, 10, 10});
             return s;
         },
         BlendFunc::opaque()},
        {"opaque picture, scaled",
         [] {
             auto s = Sprite::create("opaque.png");
             s->setScale(1.5f);
             return s;
         },
         BlendFunc::opaque()},
        // Turned, it is no upright rectangle.
        {"opaque picture, turned",
         [] {
             auto s = Sprite::create("opaque.png");
             s->setRotation(30);
             return s;
         },
         BlendFunc::normal()},
        {"nearly opaque picture", [] { return Sprite::create("glass.png"); }, BlendFunc::normal()},
        {"opaque part of a sheet", [] { return Sprite::createWithFrameName("solid.png"); },
         BlendFunc::opaque()},
        // Scaled, the filter may reach the see-through texels beside it.
        {"opaque part of a sheet, scaled",
         [] {
             auto s = Sprite::createWithFrameName("solid.png");
             s->setScale(2);
             return s;
         },
         BlendFunc::normal()},
        {"part of a sheet with a hole", [] { return Sprite::createWithFrameName("holed.png"); },
         BlendFunc::normal()},
        {"additive opaque picture",
         [] {
             auto s = Sprite::create("opaque.png");
             s->setBlendFunc(BlendFunc::additive());
             return s;
         },
         BlendFunc::additive()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = c.make();
        ASSERT_EQ(drawAt(*s).batches.size(), 1u);
        EXPECT_EQ(device.batches[0].blend, c.sent);
    }
}

TEST_F(DrawShortcutsTest, DrawingEverythingHandsEachQuadOverAsGiven) {
    renderer.setDrawEverything(true);
    auto root = Node::create();
    auto hidden = Sprite::create("glass.png");
    hidden->setOpacity(0);
    root->addChild(hidden);
    root->addChild(ColorLayer::create({10, 20, 30, 255}, 100, 50));
    root->addChild(Sprite::create("opaque.png"));
    auto& dev = drawAt(*root);
    EXPECT_TRUE(dev.fills.empty());
    EXPECT_EQ(dev.quads(), 3u);
    for (const auto& b : dev.batches)
        EXPECT_EQ(b.blend, BlendFunc::normal());
    EXPECT_EQ(renderer.quadsSkipped(), 0);
}

} // namespace
