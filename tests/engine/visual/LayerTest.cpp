/*
 * Draws plain and gradient colour layers and checks the recorded fills and vertices. Colour and
 * opacity are followed from the setters to the output, and quad corners are read in the order
 * lower left, lower right, upper left, upper right.
 */
#include "VisualFixture.h"
#include "engine/ColorLayer.h"
#include "engine/GradientLayer.h"

using namespace eng;
using visualtest::VisualTest;

namespace {

using LayerTest = VisualTest;

TEST_F(LayerTest, ColourLayerIsAnUntexturedQuadInTheNodeColour) {
    auto layer = ColorLayer::create({10, 20, 30, 128}, 100, 50);
    layer->setPosition(5, 7); // layers are placed by their lower-left corner
    // On whole pixels it is handed over as a fill (two untextured triangles).
    auto& dev = drawTree(*layer);
    // The recording device lists a fill among its batches too, with texture 0, so both lists hold
    // one entry.
    ASSERT_EQ(dev.batches.size(), 1u);
    EXPECT_EQ(dev.batches[0].texture, 0);
    ASSERT_EQ(dev.fills.size(), 1u);
    EXPECT_EQ(dev.fills[0].rect, Rect(5, 7, 100, 50));
    EXPECT_EQ(dev.fills[0].color, Color4(10, 20, 30, 128));

    layer->setColor({1, 2, 3});
    layer->setOpacity(40);
    EXPECT_EQ(drawTree(*layer).fills.at(0).color, Color4(1, 2, 3, 40));

    // Off whole pixels, the quad itself.
    layer->setPosition(5.5f, 7);
    auto v = drawTree(*layer).vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 5.5f);
    EXPECT_FLOAT_EQ(v[0].y, 7);
    // The opposite corner is the position plus the size: 5.5 + 100 and 7 + 50.
    EXPECT_FLOAT_EQ(v[3].x, 105.5f);
    EXPECT_FLOAT_EQ(v[3].y, 57);
    EXPECT_TRUE(v[3].r == 1 && v[3].g == 2 && v[3].b == 3 && v[3].a == 40);
    // Without a size the layer gets 640 x 480.
    EXPECT_EQ(ColorLayer::create({0, 0, 0, 255})->getContentSize(), Size(640, 480));
}

TEST_F(LayerTest, GradientRunsFromStartToEndAlongItsDirection) {
    struct Case {
        const char* name;
        Vec2 direction;
        // True where the corner has the start colour. The direction points from start to end, so
        // {1, 0} puts the start on the two left corners.
        bool startAt[4]; // bl, br, tl, tr
    } cases[] = {
        {"default: top to bottom", {0, -1}, {false, false, true, true}},
        {"left to right", {1, 0}, {true, false, true, false}},
        {"bottom to top", {0, 1}, {true, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves the direction out, so that it tests the default itself.
        auto g = c.direction == Vec2(0, -1)
                     ? GradientLayer::create({255, 0, 0, 255}, {0, 0, 255, 55})
                     : GradientLayer::create({255, 0, 0, 255}, {0, 0, 255, 55}, c.direction);
        // The node's opacity scales the alpha at both ends: the start goes from 255 to 51, the end
        // from 55 to 11.
        g->setOpacity(51);
        auto v = drawTree(*g).vertices();
        ASSERT_EQ(v.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            if (c.startAt[i])
                EXPECT_TRUE(v[i].r == 255 && v[i].b == 0 && v[i].a == 51) << i;
            else
                EXPECT_TRUE(v[i].r == 0 && v[i].b == 255 && v[i].a == 11) << i; // 55 x 51 / 255
        }
    }
}

TEST_F(LayerTest, GradientEndsCanChange) {
    auto g = GradientLayer::create({255, 255, 255, 100}, {255, 255, 255, 100});
    g->setStartColor({0, 255, 0});
    g->setEndOpacity(0);
    auto v = drawTree(*g).vertices();
    // A top corner, where the default direction starts: the new colour keeps the old alpha of 100.
    EXPECT_TRUE(v[2].r == 0 && v[2].g == 255 && v[2].a == 100);
    // A bottom corner: the new opacity keeps the old colour.
    EXPECT_TRUE(v[0].r == 255 && v[0].a == 0);
}

} // namespace
