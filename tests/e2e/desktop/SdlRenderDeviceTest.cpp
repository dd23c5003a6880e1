/*
 * Draws small scenes on an offscreen SDL render device, captures the frame and compares pixels.
 * Some tests compare against colours worked out from the blend formula, with a small tolerance.
 * Others draw the same scene by two routes, such as a fill against triangles or the device's own
 * blending against SDL's, and demand equal bytes. Each drawing runs from beginFrame through clip
 * and draw calls to endFrame, and only then is it captured. The fixture makes a new device for
 * each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "backend/sdl/SdlRenderDevice.h"

namespace {

using eng::BlendFunc;
using eng::Color4;

// Plain ints, so that sums and differences cannot wrap as bytes would.
struct Rgb {
    int r, g, b;
};

class OffscreenDevice : public ::testing::Test {
  protected:
    // Width and height differ, so a mix-up of the two shows in the captured size and in the pixel
    // offsets.
    static constexpr int kW = 64, kH = 48;
    void SetUp() override {
        dev = sdl::SdlRenderDevice::createOffscreen(kW, kH);
        ASSERT_TRUE(dev);
    }

    // A quad covering x0..x1, y0..y1 in pixels.
    void quad(int texture, BlendFunc blend, Color4 c, float x0, float y0, float x1, float y1) {
        // Corners go lower left, lower right, upper left, upper right. y grows downwards and v = 0
        // is the first texel row, so y0 carries v 0 and the picture stands upright.
        eng::Vertex v[4] = {{x0, y1, 0, 1, c.r, c.g, c.b, c.a},
                            {x1, y1, 1, 1, c.r, c.g, c.b, c.a},
                            {x0, y0, 0, 0, c.r, c.g, c.b, c.a},
                            {x1, y0, 1, 0, c.r, c.g, c.b, c.a}};
        // The two triangles share the diagonal between corners 1 and 2.
        const int idx[6] = {0, 1, 2, 2, 1, 3};
        dev->drawTriangles(texture, blend, v, 4, idx, 6);
    }
    void fill(BlendFunc blend, Color4 c, int texture = 0) { quad(texture, blend, c, 0, 0, kW, kH); }

    // Captures on the first call and answers later calls from the same copy. A test that draws a
    // second frame must clear `frame` first, or it reads the old picture.
    Rgb pixel(int x, int y) {
        if (frame.empty()) {
            int w = 0, h = 0;
            EXPECT_TRUE(dev->capture(frame, w, h));
            EXPECT_EQ(w, kW);
            EXPECT_EQ(h, kH);
        }
        // Four bytes a pixel, rows top first: pixel (10, 8) starts at (8 * 64 + 10) * 4 = 2088.
        const uint8_t* p = &frame[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
        EXPECT_EQ(p[3], 255) << "what is shown is opaque";
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<sdl::SdlRenderDevice> dev;
    std::vector<uint8_t> frame;
};

// Two steps of slack per channel absorb the different ways a renderer may round a blend.
void expectNear(Rgb got, Rgb want) {
    EXPECT_NEAR(got.r, want.r, 2);
    EXPECT_NEAR(got.g, want.g, 2);
    EXPECT_NEAR(got.b, want.b, 2);
}

// Rounds to the nearest value and then saturates as a byte channel does: 127.5 gives 128, and a
// sum of 300 gives 255.
int clamp255(double v) {
    return std::clamp(static_cast<int>(v + 0.5), 0, 255);
}

TEST_F(OffscreenDevice, BlendFunctionsMixWithWhatIsBelow) {
    const Color4 below(100, 60, 200, 255);
    const Color4 src(200, 100, 40, 128);
    const double a = src.a / 255.0;
    // Applies one formula to each channel, s being the source value and d the one below. For
    // normal blending red is 200 * 0.502 + 100 * 0.498, about 150.
    auto mix = [&](std::function<double(double s, double d)> f) {
        return Rgb{clamp255(f(src.r, below.r)), clamp255(f(src.g, below.g)), clamp255(f(src.b, below.b))};
    };
    struct Case {
        const char* name;
        BlendFunc blend;
        Rgb want;
    };
    const Case cases[] = {
        {"normal", BlendFunc::normal(), mix([&](double s, double d) { return s * a + d * (1 - a); })},
        {"source alpha, one", BlendFunc::alphaAdditive(), mix([&](double s, double d) { return s * a + d; })},
        {"destination colour, one minus source alpha", BlendFunc::multiply(),
         mix([&](double s, double d) { return s * d / 255 + d * (1 - a); })},
        // The source's alpha plays no part: the colour beneath is scaled by the source colour.
        {"destination colour, zero", BlendFunc::modulate(),
         mix([&](double s, double d) { return s * d / 255; })},
        // Without composed modes these two fall back to the nearest built-in one.
        {"one, one", BlendFunc::additive(),
         dev->hasCustomBlend() ? mix([&](double s, double d) { return s + d; })
                               : mix([&](double s, double d) { return s * a + d; })},
        {"one, one minus source alpha", BlendFunc::premultiplied(),
         dev->hasCustomBlend() ? mix([&](double s, double d) { return s + d * (1 - a); })
                               : mix([&](double s, double d) { return s * a + d * (1 - a); })},
    };
    // A white texel times the vertex colour is the vertex colour itself, so the textured pass must
    // give the same result as the solid one, where the texture is 0.
    const uint8_t white[] = {255, 255, 255, 255};
    const int textured = dev->createTexture(1, 1, white);
    for (const Case& c : cases) {
        for (int texture : {0, textured}) {
            SCOPED_TRACE(std::string(c.name) + (texture ? ", textured" : ", solid"));
            // Drops the last case's capture, so that pixel() fetches this frame.
            frame.clear();
            dev->beginFrame(Color4(0, 0, 0, 255));
            fill(BlendFunc::normal(), below);
            fill(c.blend, src, texture);
            dev->endFrame();
            expectNear(pixel(kW / 2, kH / 2), c.want);
        }
    }
}

TEST_F(OffscreenDevice, TexturesAreTintedByTheVertexColour) {
    // 2 x 2: red, green / blue, half-transparent white.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    int tex = dev->createTexture(2, 2, texels);
    ASSERT_GT(tex, 0);
    dev->beginFrame(Color4(0, 0, 0, 255));
    // Each texel covers 20 x 20 pixels here, which leaves the corners far enough from the blended
    // middle to show a pure texel.
    quad(tex, BlendFunc::normal(), Color4(255, 255, 255, 255), 0, 0, 40, 40);
    quad(tex, BlendFunc::normal(), Color4(255, 0, 255, 255), 40, 0, 64, 24);
    dev->endFrame();
    // Corners, away from where filtering mixes the texels.
    expectNear(pixel(1, 1), {255, 0, 0}); // rows top first
    expectNear(pixel(38, 1), {0, 255, 0});
    expectNear(pixel(1, 38), {0, 0, 255});
    expectNear(pixel(38, 38), {128, 128, 128}); // straight alpha over black
    expectNear(pixel(62, 1), {0, 0, 0});        // green with the green taken out
    // Red times magenta stays red, while the green texel beside it loses its only channel.
    expectNear(pixel(41, 1), {255, 0, 0});
}

TEST_F(OffscreenDevice, ClipKeepsDrawingInsideTheRectangle) {
    const uint8_t green[] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    int tex = dev->createTexture(2, 2, green);
    dev->beginFrame(Color4(0, 0, 0, 255));
    // Covers x 10 to 29 and y 8 to 19: the far edges at 30 and 20 are already outside, which the
    // checks on pixels 29 and 30 pin down.
    eng::Rect clip(10, 8, 20, 12);
    dev->setClip(&clip);
    fill(BlendFunc::normal(), Color4(255, 255, 255, 255));
    eng::Rect inner(40, 30, 10, 10);
    // Replaces the first clip and is not cut by it. The two rectangles do not overlap, so an
    // intersection would leave nothing to draw and pixel (40, 30) would stay black.
    dev->setClip(&inner);
    quad(tex, BlendFunc::normal(), Color4(255, 255, 255, 255), 0, 0, kW, kH); // a scaled texture
    dev->setClip(nullptr);
    // Lies outside both earlier clips, so it appears only if the null clip really lifted the
    // limit.
    quad(0, BlendFunc::normal(), Color4(0, 0, 255, 255), 60, 0, 64, 4);
    dev->endFrame();
    expectNear(pixel(10, 8), {255, 255, 255});
    expectNear(pixel(29, 19), {255, 255, 255});
    expectNear(pixel(9, 8), {0, 0, 0});
    expectNear(pixel(30, 19), {0, 0, 0});
    expectNear(pixel(29, 20), {0, 0, 0});
    expectNear(pixel(40, 30), {0, 255, 0});
    expectNear(pixel(49, 39), {0, 255, 0});
    expectNear(pixel(50, 39), {0, 0, 0});
    expectNear(pixel(62, 2), {0, 0, 255}); // clipping off again
}

// The renderer hands solid rectangles over as fills: each must come out as
// the two triangles it stands for would, over every colour beneath, at every
// alpha, inside a clip too.
TEST_F(OffscreenDevice, AFillMatchesTheTrianglesItStandsFor) {
    // Beneath: every grey and colour the rows and columns run through.
    std::vector<uint8_t> ground(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &ground[(static_cast<size_t>(y) * kW + x) * 4];
            // Red steps by 4 across and green by 5 down, reaching 252 and 235 without wrapping.
            // Blue mixes both directions and wraps: at (63, 47) it is 582 & 255 = 70.
            p[0] = static_cast<uint8_t>(x * 4);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>((x * 7 + y * 3) & 255);
            p[3] = 255;
        }
    const int groundTex = dev->createTexture(kW, kH, ground.data());
    const eng::Rect clip(8, 4, 40, 30);
    // Draws the ground unclipped and then the same rectangle by either route: origin (3, 2) and
    // size 50 x 40 give the edges 53 and 42 used for the triangles. The clip spans 8 to 48 and 4
    // to 34, so it cuts all four sides.
    auto draw = [&](bool asFill, Color4 c, BlendFunc blend, bool clipped) {
        dev->beginFrame(Color4(0, 0, 0, 255));
        quad(groundTex, BlendFunc::opaque(), Color4(255, 255, 255, 255), 0, 0, kW, kH);
        dev->setClip(clipped ? &clip : nullptr);
        if (asFill)
            dev->fillRect(eng::Rect(3, 2, 50, 40), c, blend);
        else
            quad(0, blend, c, 3, 2, 53, 42);
        dev->setClip(nullptr);
        dev->endFrame();
        std::vector<uint8_t> out;
        int w = 0, h = 0;
        EXPECT_TRUE(dev->capture(out, w, h));
        return out;
    };
    for (int a = 0; a <= 255; ++a)
        for (bool clipped : {false, true}) {
            // Red and green change along with alpha, so each step tries another colour as well. At
            // alpha 100 red is 700 modulo 256 = 188 and green is 155.
            const Color4 c(static_cast<uint8_t>(a * 7), static_cast<uint8_t>(255 - a), 90,
                           static_cast<uint8_t>(a));
            // At alpha 255 normal blending leaves nothing of what is below, so an opaque fill has
            // to equal normally blended triangles. The comparison is exact, with no tolerance.
            const BlendFunc blend = a == 255 ? BlendFunc::opaque() : BlendFunc::normal();
            SCOPED_TRACE("alpha " + std::to_string(a) + (clipped ? ", clipped" : ""));
            ASSERT_EQ(draw(true, c, blend, clipped), draw(false, c, BlendFunc::normal(), clipped));
        }
}

// Inside a clip a picture shows exactly what it shows without one, each
// texel where it was, drawn straight or mirrored either way.
TEST_F(OffscreenDevice, APictureCutByAClipKeepsItsTexelsInPlace) {
    constexpr int tw = 20, th = 16;
    std::vector<uint8_t> texels(tw * th * 4);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            uint8_t* p = &texels[(y * tw + x) * 4];
            // Red stays at or below 228 and green at or below 225, so nothing wraps and each texel
            // has its own pair. A slip of one texel shows as a step of 12 or 15.
            p[0] = static_cast<uint8_t>(x * 12), p[1] = static_cast<uint8_t>(y * 15), p[2] = 100, p[3] = 255;
        }
    const int tex = dev->createTexture(tw, th, texels.data());
    struct Case {
        const char* name;
        bool flipX, flipY;
    } cases[] = {{"straight", false, false},
                 {"mirrored across", true, false},
                 {"mirrored up", false, true},
                 {"both", true, true}};
    auto draw = [&](const Case& c, const eng::Rect* clip) {
        // The quad has the picture's own size at whole coordinates, so one texel falls on one
        // pixel.
        const float x0 = 10, y0 = 8, x1 = x0 + tw, y1 = y0 + th;
        // Mirroring swaps the texture coordinates and leaves the corners in place: with flipX, l
        // is 1 and r is 0.
        const float l = c.flipX ? 1 : 0, r = 1 - l, t = c.flipY ? 1 : 0, b = 1 - t;
        eng::Vertex v[4] = {{x0, y1, l, b, 255, 255, 255, 255},
                            {x1, y1, r, b, 255, 255, 255, 255},
                            {x0, y0, l, t, 255, 255, 255, 255},
                            {x1, y0, r, t, 255, 255, 255, 255}};
        const int idx[6] = {0, 1, 2, 2, 1, 3};
        dev->beginFrame(Color4(0, 0, 0, 255));
        dev->setClip(clip);
        dev->drawTriangles(tex, BlendFunc::normal(), v, 4, idx, 6);
        dev->setClip(nullptr);
        dev->endFrame();
        std::vector<uint8_t> out;
        int w = 0, h = 0;
        EXPECT_TRUE(dev->capture(out, w, h));
        return out;
    };
    const eng::Rect clip(14, 11, 9, 7); // cuts every side of the picture
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> whole = draw(c, nullptr), cut = draw(c, &clip);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
                // Tests the pixel's centre, so no point lies on the clip's edge: 13.5 is outside
                // the left side at 14 and 14.5 is inside.
                const bool in = clip.contains({x + 0.5f, y + 0.5f});
                // Alpha is left out, because the black background outside the clip is opaque and
                // its fourth byte is not 0.
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(cut[i + k], in ? whole[i + k] : 0) << "at " << x << "," << y;
            }
    }
}

// The device's own blending of pictures copied texel for pixel gives what
// SDL gives, for pictures cut by the output's edges and by a clip, several in
// one batch, tinted or not, with clear stretches it skips; other quads in the
// batch leave it all to SDL.
TEST_F(OffscreenDevice, OwnBlendingDrawsWhatSdlDraws) {
    constexpr int tw = 45, th = 29;
    std::vector<uint8_t> texels(tw * th * 4);
    // Scatters the values over all four channels, alpha included, and gives the same picture on
    // each run.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    // Clear (0, 0, 0, 0) texels: whole rows, long stretches inside, at either
    // end and short gaps.
    auto clear = [&](int y, int x0, int x1) {
        std::fill(texels.begin() + (y * tw + x0) * 4, texels.begin() + (y * tw + x1) * 4, 0);
    };
    // The multiples of 7 are empty rows. The rest keep both ends (4 texels left, 5 right), only
    // the last 10 texels, or all but a gap of 5, so a skipped stretch can start, end or fall
    // inside a row.
    for (int y = 0; y < th; ++y)
        if (y % 7 == 0)
            clear(y, 0, tw);
        else if (y % 3 == 0)
            clear(y, 4, 40);
        else if (y % 3 == 1)
            clear(y, 0, 35);
        else
            clear(y, 20, 25);
    const int tex = dev->createTexture(tw, th, texels.data());
    auto corner = [](float x, float y, float u, float v, Color4 c) {
        return eng::Vertex{x, y, u, v, c.r, c.g, c.b, c.a};
    };
    // Quad b: the whole picture at (x, y); the last, when `stretched`, twice as wide.
    auto draw = [&](bool own, BlendFunc blend, Color4 tint, const eng::Rect* clip, bool stretched) {
        dev->setOwnBlending(own);
        std::vector<eng::Vertex> v;
        std::vector<int> idx;
        // With a 45 x 29 picture on a 64 x 48 output, the first is cut at the left and bottom, the
        // second at the right and top, the third fits whole and the fourth is cut at the right and
        // bottom.
        const float places[][2] = {{-5, 30}, {40, -7}, {10, 8}, {50, 40}};
        for (int q = 0; q < 4; ++q) {
            const float x0 = places[q][0], y0 = places[q][1];
            const float x1 = x0 + tw * (stretched && q == 3 ? 2 : 1), y1 = y0 + th;
            // The second quad stays untinted, so one batch can hold two different tints.
            const Color4 c = q == 1 ? Color4(255, 255, 255, 255) : tint;
            // Index of this quad's first vertex. For the second quad it is 4, giving the triangles
            // 4, 5, 6 and 6, 5, 7.
            const int b = static_cast<int>(v.size());
            v.insert(v.end(), {corner(x0, y1, 0, 1, c), corner(x1, y1, 1, 1, c), corner(x0, y0, 0, 0, c),
                               corner(x1, y0, 1, 0, c)});
            idx.insert(idx.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
        }
        dev->beginFrame(Color4(90, 40, 200, 255));
        fill(BlendFunc::normal(), Color4(30, 220, 120, 128));
        dev->setClip(clip);
        dev->drawTriangles(tex, blend, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size()));
        dev->setClip(nullptr);
        dev->endFrame();
        std::vector<uint8_t> out;
        int w = 0, h = 0;
        EXPECT_TRUE(dev->capture(out, w, h));
        return out;
    };
    // Spans x 3 to 50 and y 2 to 43. The last quad starts at x = 50, so under this clip it is
    // entirely outside, while the others are cut.
    const eng::Rect clip(3, 2, 47, 41);
    for (BlendFunc blend :
         {BlendFunc::opaque(), BlendFunc::normal(), BlendFunc::alphaAdditive(), BlendFunc::multiply(),
          BlendFunc::additive(), BlendFunc::premultiplied(), BlendFunc::modulate()})
        for (Color4 tint :
             {Color4(255, 255, 255, 255), Color4(255, 255, 255, 190), Color4(200, 90, 250, 140)})
            for (const eng::Rect* c : {static_cast<const eng::Rect*>(nullptr), &clip})
                for (bool stretched : {false, true}) {
                    SCOPED_TRACE(::testing::Message()
                                 << "blend " << int(blend.src) << "," << int(blend.dst) << " tint alpha "
                                 << int(tint.a) << (c ? " clipped" : "") << (stretched ? " stretched" : ""));
                    const std::vector<uint8_t> ours = draw(true, blend, tint, c, stretched);
                    const std::vector<uint8_t> sdls = draw(false, blend, tint, c, stretched);
                    ASSERT_EQ(ours.size(), sdls.size());
                    // Counts unequal bytes, so a failure reports one number and not two whole
                    // frames.
                    size_t differ = 0;
                    for (size_t i = 0; i < ours.size(); ++i)
                        differ += ours[i] != sdls[i];
                    EXPECT_EQ(differ, 0u);
                }
}

// A whole picture stretched upright is stretched once and kept by the device
// while its copies keep their size: what SDL draws, in every mode, the first
// time and from the kept stretch, larger and smaller either way.
TEST_F(OffscreenDevice, AStretchedPictureKeptIsWhatSdlDraws) {
    constexpr int tw = 37, th = 23;
    std::vector<uint8_t> texels(tw * th * 4);
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<uint8_t>((i * 2654435761u) >> 11);
    const int tex = dev->createTexture(tw, th, texels.data());
    auto draw = [&](bool own, BlendFunc blend, Color4 tint, const eng::Rect& to) {
        dev->setOwnBlending(own);
        dev->beginFrame(Color4(90, 40, 200, 255));
        fill(BlendFunc::normal(), Color4(30, 220, 120, 128));
        quad(tex, blend, tint, to.minX(), to.minY(), to.maxX(), to.maxY());
        dev->endFrame();
        std::vector<uint8_t> out;
        int w = 0, h = 0;
        EXPECT_TRUE(dev->capture(out, w, h));
        return out;
    };
    // Against the 37 x 23 picture: same width but lower, larger both ways, narrower but taller,
    // and wider at the same height. Neighbours in the list differ in size, so a stretch kept for
    // one cannot serve the next.
    const eng::Rect sizes[] = {eng::Rect(3, 5, 37, 18), eng::Rect(0, 2, 60, 41), eng::Rect(10, 0, 20, 48),
                               eng::Rect(1, 1, 50, 23)};
    for (BlendFunc blend : {BlendFunc::opaque(), BlendFunc::normal(), BlendFunc::alphaAdditive(),
                            BlendFunc::multiply(), BlendFunc::modulate()})
        for (Color4 tint : {Color4(255, 255, 255, 255), Color4(200, 90, 250, 140)})
            for (const eng::Rect& to : sizes) {
                SCOPED_TRACE(::testing::Message()
                             << "blend " << int(blend.src) << "," << int(blend.dst) << " tint alpha "
                             << int(tint.a) << " to " << to.size.width << "x" << to.size.height);
                const std::vector<uint8_t> sdls = draw(false, blend, tint, to);
                // The same call runs twice on purpose: the first has to make the stretch for this
                // size, the second can use the kept one. Comparing inside EXPECT_TRUE keeps 12288
                // bytes a frame out of the failure message.
                EXPECT_TRUE(draw(true, blend, tint, to) == sdls) << "stretched";
                EXPECT_TRUE(draw(true, blend, tint, to) == sdls) << "kept";
            }
}

TEST_F(OffscreenDevice, DestroyedTextureDrawsNothingAndClearSetsTheBackground) {
    const uint8_t white[] = {255, 255, 255, 255};
    int tex = dev->createTexture(1, 1, white);
    dev->destroyTexture(tex);
    dev->beginFrame(Color4(10, 20, 30, 255));
    // The old handle is passed in after its texture is gone. The draw must leave the clear colour
    // untouched and not fall back to a solid white quad.
    quad(tex, BlendFunc::normal(), Color4(255, 255, 255, 255), 0, 0, kW, kH);
    dev->endFrame();
    expectNear(pixel(5, 5), {10, 20, 30});
}

// A picture handed over a band of rows at a time lands exactly where one
// handed over whole does, across the bands' edges; a band that fails gives
// the texture up.
TEST_F(OffscreenDevice, ATextureMadeBandByBandMatchesOneMadeWhole) {
    constexpr int w = 300, h = 700; // bands of 218 rows at this width
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    // Alpha is 255 and the colours follow a pattern in which rows differ: one row down adds 1200 *
    // 7 + 13 = 8413, which is 130 modulo 251. A band placed one row off therefore cannot match.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : (i * 7 + i / (w * 4) * 13) % 251);
    size_t handed = 0;
    // Copies the next `rows` rows and moves `handed` on, so it relies on bands being asked for in
    // order from the top. 700 rows come as three bands of 218 and one of 46, and `handed` must end
    // at the full 840000 bytes.
    const int banded = dev->createTextureFromRows(w, h, [&](uint8_t* out, int rows) {
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(handed), static_cast<size_t>(rows) * w * 4,
                    out);
        handed += static_cast<size_t>(rows) * w * 4;
        return true;
    });
    const int whole = dev->createTexture(w, h, rgba.data());
    ASSERT_GT(banded, 0);
    EXPECT_EQ(handed, rgba.size());

    // Texel for pixel, windows over rows 200 to 248 and 412 to 460 (bands end at 218 and 436).
    auto show = [&](int texture, float top) {
        // Picks 64 of the 300 columns and 48 of the 700 rows, the size of the output, so no
        // scaling can hide a shifted row. For top = 200, v runs from 200/700 to 248/700.
        const float u1 = static_cast<float>(kW) / w, v0 = top / h, v1 = (top + kH) / h;
        const Color4 c{255, 255, 255, 255};
        eng::Vertex v[4] = {{0, kH, 0, v1, c.r, c.g, c.b, c.a},
                            {kW, kH, u1, v1, c.r, c.g, c.b, c.a},
                            {0, 0, 0, v0, c.r, c.g, c.b, c.a},
                            {kW, 0, u1, v0, c.r, c.g, c.b, c.a}};
        const int idx[6] = {0, 1, 2, 2, 1, 3};
        dev->beginFrame({0, 0, 0, 255});
        dev->drawTriangles(texture, BlendFunc::opaque(), v, 4, idx, 6);
        dev->endFrame();
        std::vector<uint8_t> shot;
        int sw = 0, sh = 0;
        EXPECT_TRUE(dev->capture(shot, sw, sh));
        return shot;
    };
    for (float top : {200.0f, 412.0f}) {
        const std::vector<uint8_t> a = show(banded, top), b = show(whole, top);
        EXPECT_EQ(a, b) << "rows from " << top;
        // Picture rows 230 and 442, each just past a band edge. Checking the red byte against the
        // source catches the case where both textures are wrong in the same way.
        const int y = 30, row = static_cast<int>(top) + y;
        EXPECT_EQ(a[(static_cast<size_t>(y) * kW + 5) * 4], rgba[(static_cast<size_t>(row) * w + 5) * 4]);
    }

    int bands = 0;
    // The callback accepts the first band and refuses the second. The result must be 0, the value
    // that names no texture, and the count shows that the calls stopped there.
    EXPECT_EQ(dev->createTextureFromRows(w, h, [&](uint8_t*, int) { return ++bands < 2; }), 0);
    EXPECT_EQ(bands, 2) << "nothing asked for after the band that failed";
}

} // namespace
