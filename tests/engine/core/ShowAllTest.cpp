// The show-all fit of the design area into the screen: the design size the
// game picks for each frame, and the exact conversion between pixels and
// design units, letterbox included.
#include "CoreTest.h"

#include <algorithm>
#include <ostream>

namespace {

using namespace eng;
using coretest::CoreTest;

// The game's rule, in single precision as it computes it: 640 high up to
// 640-pixel screens, up to 720 on taller ones, at most 1136 wide.
Size designFor(float w, float h) {
    float W, H;
    if (h <= 640) {
        H = 640;
        W = std::min(640 / h * w, 1136.0f);
    } else {
        H = std::min(h, 720.0f);
        W = w * (H / h);
        if (W > 1136) {
            H = 640;
            W = std::min(w * (640 / h), 1136.0f);
        }
    }
    return {W, H};
}

struct Frame {
    int w, h;
    float designW, designH; // as the game's table lists them, to two decimals
};

const Frame kFrames[] = {
    {480, 320, 960, 640},       {800, 480, 1066.67f, 640}, {854, 480, 1136, 640},
    {1024, 600, 1092.27f, 640}, {1280, 720, 1136, 640},    {1280, 800, 1024, 640},
    {1920, 1080, 1136, 640},    {1024, 768, 960, 720},     {2048, 1536, 960, 720},
};

// Pixels and design units agree to far below a pixel.
constexpr double kTolerance = 1e-3;

void expectNear(Vec2 got, double x, double y, const char* what) {
    EXPECT_NEAR(got.x, x, kTolerance) << what;
    EXPECT_NEAR(got.y, y, kTolerance) << what;
}

class ShowAllTest : public CoreTest {
  protected:
    // Checks the fit of the current design area into a window of w × h pixels.
    void checkFit(float w, float h) {
        SCOPED_TRACE(testing::Message() << "in a " << w << "x" << h << " window");
        const Size d = manager().designResolution();
        const double W = d.width, H = d.height;
        // The design area as large as fits, centred; bars on two sides.
        double cw = w, ch = h;
        if (double(w) * H > double(h) * W)
            cw = h * W / H;
        else
            ch = w * H / W;
        const double ox = (w - cw) / 2, oy = (h - ch) / 2, s = cw / W;

        const Viewport v = manager().viewportFor(w, h);
        EXPECT_NEAR(v.scale, s, 1e-6);
        EXPECT_NEAR(v.offsetX, ox, kTolerance);
        EXPECT_NEAR(v.offsetY, oy, kTolerance);

        // Pixels have their origin top left, design units bottom left.
        const struct {
            const char* what;
            double dx, dy, px, py;
        } points[] = {
            {"bottom left", 0, 0, ox, h - oy},
            {"bottom right", W, 0, w - ox, h - oy},
            {"top left", 0, H, ox, oy},
            {"top right", W, H, w - ox, oy},
            {"centre", W / 2, H / 2, w / 2.0, h / 2.0},
            {"window corner in the bar", -ox / s, H + oy / s, 0, 0},
        };
        for (const auto& p : points) {
            Vec2 px(static_cast<float>(p.px), static_cast<float>(p.py));
            Vec2 design(static_cast<float>(p.dx), static_cast<float>(p.dy));
            expectNear(manager().pixelsToDesign(px, w, h), p.dx, p.dy, p.what);
            expectNear(manager().designToPixels(design, w, h), p.px, p.py, p.what);
        }
    }
};

TEST_F(ShowAllTest, EveryFrameGetsItsDesignSizeAndMapsExactly) {
    for (const auto& f : kFrames) {
        SCOPED_TRACE(testing::Message() << "frame " << f.w << "x" << f.h);
        const Size d = designFor(static_cast<float>(f.w), static_cast<float>(f.h));
        EXPECT_NEAR(d.width, f.designW, 0.005);
        EXPECT_EQ(d.height, f.designH);

        manager().reset();
        manager().setFrameSize(f.w, f.h);
        manager().setDesignResolution(d.width, d.height);
        EXPECT_EQ(manager().frameSize(), Size(static_cast<float>(f.w), static_cast<float>(f.h)));
        EXPECT_EQ(manager().windowSize(), d);
        EXPECT_EQ(Scene::create()->getContentSize(), d);

        checkFit(static_cast<float>(f.w), static_cast<float>(f.h));
        // The same design in a window of another shape: bars top and bottom, or left and right.
        checkFit(1024, 768);
        checkFit(1920, 1080);

        // The frame's own conversions are the same fit.
        const Vec2 centre(f.w / 2.0f, f.h / 2.0f);
        expectNear(manager().frameToDesign(centre), d.width / 2, d.height / 2, "frame centre");
        expectNear(manager().designToFrame({0, 0}), manager().viewport().offsetX,
                   f.h - manager().viewport().offsetY, "frame bottom left");
    }
}

TEST_F(ShowAllTest, WithoutADesignResolutionTheFrameIsTheDesign) {
    manager().setFrameSize(800, 480);
    EXPECT_EQ(manager().windowSize(), Size(800, 480));
    expectNear(manager().frameToDesign({0, 0}), 0, 480, "top left");
    expectNear(manager().frameToDesign({800, 480}), 800, 0, "bottom right");
}

} // namespace
