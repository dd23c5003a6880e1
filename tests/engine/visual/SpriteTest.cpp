/*
 * Checks sprites from file to vertex: images and a sheet are written to disk, loaded through the
 * caches, drawn into a recording device, and the vertices compared with values worked out by hand.
 * SetUp registers a sheet of three frames, one plain, one stored turned and one trimmed, which the
 * tests reuse for geometry, switching, opacity, batching and animation. Every drawTree call starts
 * a new frame on the same device, so batches read from it belong to the latest drawing.
 */
#include <functional>

#include "VisualFixture.h"
#include "engine/FrameAnimation.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatch.h"

using namespace eng;
using visualtest::VisualTest;

namespace {

// For the turned frame the rect gives the size as stored, 8x16, and original the upright size,
// 16x8. For the trimmed one the rect is the 10x6 that was kept and original the whole 20x10 box;
// the offset runs between their centres, with y pointing up.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>texture</key><string>sheet.png</string>
  <key>frames</key>
  <dict>
    <key>a.png</key>
    <dict><key>rect</key><string>{0,0,16,8}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>original</key><string>{16,8}</string></dict>
    <key>r.png</key>
    <dict><key>rect</key><string>{16,0,8,16}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><true/><key>original</key><string>{16,8}</string></dict>
    <key>t.png</key>
    <dict><key>rect</key><string>{32,0,10,6}</string><key>offset</key><string>{2,-1}</string>
      <key>rotated</key><false/><key>original</key><string>{20,10}</string></dict>
  </dict>
</dict>
</plist>
)";

void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}

class SpriteTest : public VisualTest {
  protected:
    void SetUp() override {
        VisualTest::SetUp();
        // This size fixes the expected texture coordinates of the sheet: u is x / 64 and v is y /
        // 32, counted from the top. Changing it means working out the tables below again.
        writeImage("sheet.png", 64, 32);
        writeImage("plain.png", 10, 6);
        writeText("sheet.plist", kSheet);
        ASSERT_TRUE(SpriteFrameCache::instance().addSheet("sheet.plist"));
    }
};

// The sprite comes from a function so that it is made inside the loop, under its row's trace, and
// a failure in making it names the row.
struct SpriteCase {
    const char* name;
    std::function<RefPtr<Sprite>()> make;
    Size content;
    Vec2 bottomLeft, topRight; // quad in world units, sprite centred at (100, 100)
    Vec2 uv[4];                // bl, br, tl, tr
};

// With its middle at (100, 100) a 16x8 frame spans 92..108 by 96..104. Its bottom edge has the
// larger v, 8 / 32 = 0.25, because v grows downwards. The turned frame takes u from 16 / 64 to 24
// / 64 and v from 0 to 16 / 32. The trimmed quad is centred at (102, 99), so it spans 97..107 by
// 96..102, while the content size stays the whole 20x10.
TEST_F(SpriteTest, GeometryAndTextureCoordinatesFollowTheFrame) {
    const SpriteCase cases[] = {
        {"sheet frame",
         [] { return Sprite::createWithFrameName("a.png"); },
         {16, 8},
         {92, 96},
         {108, 104},
         {{0, 0.25f}, {0.25f, 0.25f}, {0, 0}, {0.25f, 0}}},
        {"plain file",
         [] { return Sprite::create("plain.png"); },
         {10, 6},
         {95, 97},
         {105, 103},
         {{0, 1}, {1, 1}, {0, 0}, {1, 0}}},
        // Stored turned clockwise: the picture's left edge is the stored top row.
        {"rotated frame",
         [] { return Sprite::createWithFrameName("r.png"); },
         {16, 8},
         {92, 96},
         {108, 104},
         {{0.25f, 0}, {0.25f, 0.5f}, {0.375f, 0}, {0.375f, 0.5f}}},
        // Trimmed 10x6 picture whose centre sits (2, -1) off the 20x10 box's centre.
        {"trimmed frame",
         [] { return Sprite::createWithFrameName("t.png"); },
         {20, 10},
         {97, 96},
         {107, 102},
         {{0.5f, 0.1875f}, {42 / 64.0f, 0.1875f}, {0.5f, 0}, {42 / 64.0f, 0}}},
        {"texture part",
         [] {
             return Sprite::createWithTexture(TextureCache::instance().get("sheet.png"), {16, 16, 32, 16});
         },
         {32, 16},
         {84, 92},
         {116, 108},
         {{0.25f, 1}, {0.75f, 1}, {0.25f, 0.5f}, {0.75f, 0.5f}}},
    };
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Sprite> s = c.make();
        ASSERT_TRUE(s);
        s->setPosition(100, 100);
        EXPECT_EQ(s->getContentSize(), c.content);
        auto v = drawTree(*s).vertices();
        ASSERT_EQ(v.size(), 4u);
        expectNear({v[0].x, v[0].y}, c.bottomLeft, "bottom left");
        expectNear({v[3].x, v[3].y}, c.topRight, "top right");
        for (int i = 0; i < 4; ++i)
            expectNear({v[i].u, v[i].v}, c.uv[i], "uv");
    }
    EXPECT_TRUE(logLines.empty());
}

// Builds a sheet holding a 2x3 picture turned clockwise, then reads the
// texels the sprite's quad maps to each pixel and compares with the picture.
TEST_F(SpriteTest, RotatedFrameShowsTheOriginalPicture) {
    const int W = 2, H = 3; // the picture, rows top first
    // A different value for every pixel, from 20 at (0, 0) to 220 at (1, 2), so a swapped row or
    // column shows up.
    auto shade = [](int x, int y) { return static_cast<unsigned char>(40 * (y * 2 + x) + 20); };
    std::vector<unsigned char> stored(static_cast<size_t>(H) * W * 4, 255);
    // Turning clockwise sends the picture's left column, read from the bottom up, to the stored
    // top row: shade(0, 2) = 180, then 100, then 20. Only red is written; the other channels stay
    // 255.
    for (int sy = 0; sy < W; ++sy)
        for (int sx = 0; sx < H; ++sx)
            stored[(sy * H + sx) * 4] = shade(sy, H - 1 - sx);
    ASSERT_TRUE(writePng(path("turned.png"), stored.data(), H, W));
    auto frame = SpriteFrame::create(TextureCache::instance().get("turned.png"), Rect(0, 0, H, W), true);
    RefPtr<Sprite> s = Sprite::createWithFrame(frame.get());
    s->setAnchorPoint({0, 0});
    ASSERT_EQ(s->getContentSize(), Size(W, H));
    auto v = drawTree(*s).vertices();
    ASSERT_EQ(v.size(), 4u);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Pixel centre as fractions of the quad from its bottom-left corner.
            float fx = (x + 0.5f) / W, fy = (H - y - 0.5f) / H;
            auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
            // Blends the four corners' coordinates as filling the quad would. Pixel (0, 0) has fx
            // 0.25 and fy 0.833, which gives u 0.833 and w 0.25, hence texel (2, 0), where 20 was
            // stored.
            float u = lerp(lerp(v[0].u, v[1].u, fx), lerp(v[2].u, v[3].u, fx), fy);
            float w = lerp(lerp(v[0].v, v[1].v, fx), lerp(v[2].v, v[3].v, fx), fy);
            int tx = static_cast<int>(u * H), ty = static_cast<int>(w * W);
            EXPECT_EQ(stored[(ty * H + tx) * 4], shade(x, y)) << "pixel " << x << "," << y;
        }
}

TEST_F(SpriteTest, SwitchingAndFlippingFrames) {
    RefPtr<Sprite> s = Sprite::createWithFrameName("a.png");
    EXPECT_TRUE(s->setFrameByName("t.png"));
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    EXPECT_EQ(s->frame(), SpriteFrameCache::instance().find("t.png"));

    s->setFrameByName("a.png");
    // Flipping swaps the texture coordinates: vertex 0 is still the bottom left corner but now
    // samples the frame's right edge, 16 / 64 = 0.25.
    s->setFlipX(true);
    auto v = drawTree(*s).vertices();
    ASSERT_EQ(v.size(), 4u);
    expectNear({v[0].u, v[0].v}, {0.25f, 0.25f}, "flipped bottom left");
    expectNear({v[1].u, v[1].v}, {0, 0.25f}, "flipped bottom right");

    // A plain image asked for by name becomes a frame of its own.
    EXPECT_TRUE(s->setFrameByName("plain.png"));
    EXPECT_EQ(s->getContentSize(), Size(10, 6));
    EXPECT_NE(SpriteFrameCache::instance().find("plain.png"), nullptr);
}

TEST_F(SpriteTest, MissingImageOrFrameGivesAnEmptySpriteAndOneLogLine) {
    RefPtr<Sprite> file = Sprite::create("nope.png");
    RefPtr<Sprite> again = Sprite::create("nope.png");
    RefPtr<Sprite> frame = Sprite::createWithFrameName("no_frame.png");
    for (Sprite* s : {file.get(), again.get(), frame.get()}) {
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getContentSize(), Size());
        EXPECT_EQ(drawTree(*s).quads(), 0u);
    }
    // Three failed sprites but two lines, as the second request for nope.png adds none. The count
    // is taken before the call below asks for one more missing name.
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[0].find("nope.png"), std::string::npos);
    EXPECT_NE(logLines[1].find("no_frame.png"), std::string::npos);

    EXPECT_FALSE(file->setFrameByName("also_missing.png"));
    EXPECT_EQ(file->frame(), nullptr);
}

TEST_F(SpriteTest, ColourAndPassedOpacityReachTheVertices) {
    auto parent = Node::create();
    parent->setOpacity(128);
    parent->setCascadeOpacity(true);
    RefPtr<Sprite> s = Sprite::createWithFrameName("a.png");
    s->setColor({200, 100, 50});
    s->setOpacity(128);
    parent->addChild(s);
    auto v = drawTree(*parent).vertices();
    ASSERT_EQ(v.size(), 4u);
    for (const Vertex& x : v) {
        EXPECT_EQ(x.r, 200);
        EXPECT_EQ(x.g, 100);
        EXPECT_EQ(x.b, 50);
        EXPECT_EQ(x.a, 64); // 128 x 128 / 255
    }
}

TEST_F(SpriteTest, SameTextureQuadsShareOneCallUntilBlendOrTextureChanges) {
    auto batch = SpriteBatch::create("sheet.png", 29);
    ASSERT_TRUE(batch->texture());
    RefPtr<Sprite> s[3] = {Sprite::createWithFrameName("a.png"), Sprite::createWithFrameName("r.png"),
                           Sprite::createWithFrameName("t.png")};
    // See-through, so the renderer keeps their blend (an opaque sprite is copied unblended).
    for (auto& x : s) {
        x->setOpacity(200);
        batch->addChild(x);
    }
    ASSERT_EQ(drawTree(*batch).batches.size(), 1u);
    EXPECT_EQ(device.batches[0].vertices.size(), 12u);

    // The changed sprite sits between the other two and drawing order has to hold, so its
    // neighbours can't be merged: normal, additive, normal.
    s[1]->setBlendFunc(BlendFunc::additive());
    ASSERT_EQ(drawTree(*batch).batches.size(), 3u);
    EXPECT_EQ(device.batches[1].blend, BlendFunc::additive());
    EXPECT_EQ(device.batches[2].blend, BlendFunc::normal());

    s[1]->setBlendFunc(BlendFunc::normal());
    // This one uses another texture and lands between sheet sprites, so the last a.png can't join
    // the first three.
    batch->addChild(Sprite::create("plain.png"), 0);
    batch->addChild(Sprite::createWithFrameName("a.png"), 0);
    EXPECT_EQ(drawTree(*batch).batches.size(), 3u); // sheet, plain, sheet

    for (BlendFunc b : {BlendFunc::normal(), BlendFunc::additive(), BlendFunc::alphaAdditive(),
                        BlendFunc::multiply(), BlendFunc::premultiplied()}) {
        // This sprite still has opacity 200 from above, which it needs for its blend to reach the
        // device.
        s[0]->setBlendFunc(b);
        EXPECT_EQ(drawTree(*s[0]).batches.at(0).blend, b);
    }
}

TEST_F(SpriteTest, FrameAnimationStepsThroughFramesAndRestores) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restoring" : "keeping the last frame");
        auto scene = runScene();
        RefPtr<Sprite> s = Sprite::createWithFrameName("a.png");
        scene->addChild(s);
        auto& cache = SpriteFrameCache::instance();
        // Three frames of 0.1 s make 0.3 s, or 18 steps at 60 per second; the calls below add up
        // to that as 1 + 5 + 6 + 6.
        auto anim = FrameAnimation::createWithNames({"r.png", "t.png", "plain.png"}, 0.1, restore);
        EXPECT_DOUBLE_EQ(anim->duration(), 0.3);
        s->runAction(anim);
        steps(1);
        EXPECT_EQ(s->frame(), cache.find("r.png"));
        steps(5); // 0.1 s: the second frame's time has come
        EXPECT_EQ(s->frame(), cache.find("t.png"));
        EXPECT_EQ(s->getContentSize(), Size(20, 10));
        steps(6);
        EXPECT_EQ(s->frame(), cache.find("plain.png"));
        steps(6);
        EXPECT_TRUE(anim->isDone());
        EXPECT_EQ(s->frame(), cache.find(restore ? "a.png" : "plain.png"));

        // Stopped halfway, a restoring animation puts the first frame back too.
        s->setFrameByName("a.png");
        auto again = FrameAnimation::createWithNames({"r.png", "t.png"}, 0.1, restore);
        s->runAction(again);
        // 8 / 60 = 0.133 s lies in the second frame's span, 0.1 to 0.2 s, so t.png is showing when
        // the action is stopped.
        steps(8);
        s->stopAllActions();
        EXPECT_EQ(s->frame(), cache.find(restore ? "a.png" : "t.png"));
        SceneManager::instance().reset();
    }
}

} // namespace
