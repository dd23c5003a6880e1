// A static layer's part of the frame: kept by the device once drawn alike
// twice, put back while the calls it makes stay the same, drawn again (in
// order, with what follows) as soon as one changes; never kept by a device
// that cannot, nor when every quad is drawn as given.
#include "VisualFixture.h"
#include "engine/ColorLayer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

using namespace eng;
using visualtest::RecordingDevice;
using visualtest::VisualTest;

namespace {

// Counts what it is asked to keep and put back; `keeps` off, it cannot.
class KeepingDevice : public RecordingDevice {
  public:
    int keepFrame() override {
        if (!keeps)
            return 0;
        ++kept;
        keptBatches = batches.size();
        return ++number;
    }
    bool restoreFrame(int n) override {
        if (n != number)
            return false;
        ++restored;
        return true;
    }
    bool keeps = true;
    int kept = 0, restored = 0, number = 0;
    size_t keptBatches = 0;
};

class StaticLayerTest : public VisualTest {
  protected:
    void SetUp() override {
        VisualTest::SetUp();
        writeImage("a.png", 20, 10, {200, 10, 10, 128});
        root = Node::create();
        wall = Node::create();
        wall->setStaticLayer(true);
        wall->addChild(ColorLayer::create({10, 20, 30, 255}, 100, 50));
        brick = Sprite::create("a.png");
        brick->setPosition({40, 40});
        wall->addChild(brick);
        root->addChild(wall);
        mover = Sprite::create("a.png");
        mover->setPosition({200, 100});
        mover->setBlendFunc(BlendFunc::additive()); // a batch of its own
        root->addChild(mover);
    }
    KeepingDevice& frame() {
        keeping.beginFrame({0, 0, 0, 255});
        ours.beginFrame({0, 0, 0, 255});
        root->visit(ours, Affine(), 255);
        ours.endFrame();
        return keeping;
    }

    KeepingDevice keeping;
    Renderer ours{keeping};
    RefPtr<Node> root, wall, mover;
    RefPtr<Sprite> brick;
};

TEST_F(StaticLayerTest, KeptOnceDrawnAlikeTwiceThenPutBack) {
    frame();
    const auto whole = keeping.batches;
    const auto fills = keeping.fills;
    ASSERT_EQ(whole.size(), 3u); // the fill as its triangles, the brick, the mover
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(keeping.kept, 0) << "one frame says nothing about the next";

    frame();
    EXPECT_EQ(keeping.kept, 1);
    EXPECT_EQ(keeping.keptBatches, 2u) << "kept after the wall, before the mover";
    EXPECT_EQ(keeping.batches.size(), 3u);

    for (int i = 0; i < 3; ++i) {
        frame();
        // Only the mover is drawn; the wall is put back.
        ASSERT_EQ(keeping.batches.size(), 1u);
        EXPECT_EQ(keeping.batches[0].vertices[0].x, whole[2].vertices[0].x);
        EXPECT_TRUE(keeping.fills.empty());
    }
    EXPECT_EQ(keeping.restored, 3);
    EXPECT_EQ(ours.framesRestored(), 3);
    EXPECT_EQ(keeping.kept, 1);

    // What moves after the wall changes nothing of it.
    mover->setPosition({220, 100});
    frame();
    EXPECT_EQ(keeping.restored, 4);
}

TEST_F(StaticLayerTest, AChangeInTheWallDrawsItAllAgainInOrder) {
    frame();
    frame();
    frame();
    ASSERT_EQ(keeping.restored, 1);

    brick->setPosition({41, 40});
    frame();
    EXPECT_EQ(keeping.restored, 1);
    ASSERT_EQ(keeping.fills.size(), 1u);
    ASSERT_EQ(keeping.batches.size(), 3u);
    EXPECT_EQ(keeping.batches[1].vertices[0].x, 41 - 10.0f) << "the brick where it is now, before the mover";
    EXPECT_EQ(keeping.batches[2].blend, BlendFunc::additive());
    EXPECT_EQ(keeping.kept, 1) << "not kept before it is seen twice alike";

    frame();
    EXPECT_EQ(keeping.kept, 2);
    frame();
    EXPECT_EQ(keeping.restored, 2);
    EXPECT_EQ(keeping.batches.size(), 1u);
}

// A second static layer above the first (a level's own over the level
// frame's background) takes the static part up to it; a picture over the
// whole output after both leaves nothing of them to keep.
TEST_F(StaticLayerTest, TheLastStaticLayerEndsTheStaticPartUnlessACoverFollows) {
    auto roof = Sprite::create("a.png");
    roof->setPosition({100, 40});
    roof->setStaticLayer(true);
    root->addChild(roof, -1); // after the wall, before the mover
    wall->removeFromParent(false);
    root->addChild(wall, -2);
    frame();
    frame();
    EXPECT_EQ(keeping.kept, 1);
    EXPECT_EQ(keeping.keptBatches, 3u) << "kept after the roof: the wall's fill, the brick, the roof";
    frame();
    ASSERT_EQ(keeping.batches.size(), 1u) << "only the mover drawn";
    EXPECT_EQ(keeping.restored, 1);

    writeImage("cover.png", 640, 480, {1, 2, 3, 255});
    auto cover = Sprite::create("cover.png");
    cover->setAnchorPoint({0, 0});
    root->addChild(cover, -1); // after the roof
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(keeping.restored, 1) << "nothing put back under the cover";
    EXPECT_EQ(keeping.kept, 1);
}

TEST_F(StaticLayerTest, NothingKeptWhereTheDeviceCannotOrEveryQuadIsDrawn) {
    keeping.keeps = false;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame().batches.size(), 3u);
    EXPECT_EQ(keeping.restored, 0);

    KeepingDevice other;
    Renderer full(other);
    full.setDrawEverything(true);
    for (int i = 0; i < 4; ++i) {
        full.beginFrame({0, 0, 0, 255});
        root->visit(full, Affine(), 255);
        full.endFrame();
    }
    EXPECT_EQ(other.kept, 0);
    EXPECT_EQ(other.restored, 0);

    Renderer off(other);
    off.setKeepStaticLayers(false);
    for (int i = 0; i < 4; ++i) {
        off.beginFrame({0, 0, 0, 255});
        root->visit(off, Affine(), 255);
        off.endFrame();
    }
    EXPECT_EQ(other.kept, 0);
    Texture::forgetDevice(&other);
}

} // namespace
