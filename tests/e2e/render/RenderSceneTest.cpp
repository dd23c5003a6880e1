// One scene with every kind of visual node, drawn offscreen from the real
// generated resources, then read back: a few pixels of each node must show
// what the player should see. The PNG stays in /tmp to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/BitmapLabel.h"
#include "engine/ColorLayer.h"
#include "engine/GradientLayer.h"
#include "engine/ParticleEffect.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TableView.h"
#include "engine/TextLabel.h"
#include "engine/resources/Image.h"
#include "support/GameDriver.h"

namespace {

using eng::BlendFunc;
using eng::Color3;
using eng::Color4;
using eng::Rect;
using eng::Vec2;

constexpr Color3 kStage{30, 40, 50};
constexpr Color3 kPanel{100, 100, 100}; // under the blend row
constexpr Color3 kTint{120, 60, 140};   // the blend row's sprites

// Six rows, each wider than the view so its clipping shows on the right too.
class Rows : public eng::TableViewSource {
  public:
    static Color3 colorOf(int i) {
        return {static_cast<uint8_t>(200 - 30 * i), 180, static_cast<uint8_t>(40 * i)};
    }
    eng::Size cellSize(eng::TableView&) override { return {300, 50}; }
    int cellCount(eng::TableView&) override { return 6; }
    eng::RefPtr<eng::TableCell> cellAt(eng::TableView&, int index) override {
        auto cell = eng::TableCell::create();
        Color3 c = colorOf(index);
        auto bar = eng::ColorLayer::create({c.r, c.g, c.b, 255}, 360, 46);
        bar->setPosition(0, 2);
        cell->addChild(bar);
        return cell;
    }
};

// The screenshot, read back; design coordinates (origin bottom left) map 1:1
// to pixels on the 1136 x 640 frame.
struct Shot {
    eng::Image image;

    static std::optional<Shot> load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto img = eng::Image::decode(bytes);
        if (!img)
            return std::nullopt;
        return Shot{std::move(*img)};
    }
    Color3 at(int x, int y) const {
        size_t i = (static_cast<size_t>(image.height - 1 - y) * image.width + x) * 4;
        return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]};
    }
    Color3 at(Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // Pixels of a design rectangle for which pred holds.
    template <class Pred> int count(const Rect& r, Pred pred) const {
        int n = 0;
        for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y)
            for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x)
                if (x >= 0 && y >= 0 && x < image.width && y < image.height && pred(at(x, y)))
                    ++n;
        return n;
    }
};

int distance(Color3 a, Color3 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Rect grown(const Rect& r, float by) {
    return {r.minX() - by, r.minY() - by, r.size.width + 2 * by, r.size.height + 2 * by};
}

class RenderScene : public ::testing::Test {
  protected:
    void SetUp() override {
        auto scene = eng::Scene::create();
        scene->addChild(eng::ColorLayer::create({kStage.r, kStage.g, kStage.b, 255}));

        // --- top row: sprites, labels, gradient --------------------------------
        auto fromFile = eng::Sprite::create("whitebox_102x102.png");
        fromFile->setPosition(80, 560);
        scene->addChild(fromFile);

        ASSERT_TRUE(eng::SpriteFrameCache::instance().addSheet("mainmenu_android.plist"));
        auto fromSheet = eng::Sprite::createWithFrameName("1x1_grey_s-1.png");
        ASSERT_TRUE(fromSheet->setFrameByName("1x1_red_s.png"));
        fromSheet->setScale(0.75f);
        fromSheet->setPosition(220, 560);
        scene->addChild(fromSheet);

        // 82 units square turned 45°: a diamond reaching 58 units along the axes.
        auto turned = eng::Sprite::create("whitebox_102x102.png");
        turned->setScale(0.8f);
        turned->setRotation(45);
        turned->setPosition(360, 560);
        scene->addChild(turned);

        text = eng::TextLabel::create("Zintara", "imagine_font.ttf", 44);
        text->setPosition(540, 560);
        scene->addChild(text);

        bitmap = eng::BitmapLabel::create("Go 42", "Font_63pt_white.fnt");
        bitmap->setColor({0, 220, 0});
        bitmap->setPosition(800, 560);
        scene->addChild(bitmap);

        auto gradient = eng::GradientLayer::create({255, 0, 0, 255}, {0, 0, 255, 255});
        gradient->setContentSize({120, 140});
        gradient->setPosition(990, 490);
        scene->addChild(gradient);

        // --- middle row: particle burst, table view ---------------------------
        burst = eng::ParticleEffect::create("box_explode_red3.plist");
        burst->setPosition(150, 360);
        scene->addChild(burst);

        table = eng::TableView::create(&rows, {300, 125}); // cell 2 half below the view
        table->setPosition(400, 330);
        scene->addChild(table);

        // --- bottom row: one sprite per blend function over a grey panel -------
        scene->addChild(eng::ColorLayer::create({kPanel.r, kPanel.g, kPanel.b, 255}, 910, 170)); // at (0, 0)
        struct Blend {
            BlendFunc func;
            uint8_t opacity;
        };
        const Blend blends[] = {{BlendFunc::normal(), 128},        {BlendFunc::additive(), 255},
                                {BlendFunc::alphaAdditive(), 128}, {BlendFunc::multiply(), 255},
                                {BlendFunc::premultiplied(), 255}, {BlendFunc::modulate(), 128}};
        float x = 80;
        for (const Blend& b : blends) {
            auto s = eng::Sprite::create("whitebox_102x102.png");
            s->setColor(kTint);
            s->setOpacity(b.opacity);
            s->setBlendFunc(b.func);
            s->setPosition(x, 85);
            scene->addChild(s);
            x += 150;
        }

        eng::SceneManager::instance().runScene(scene);
        game.frames(6); // the burst is out, none has died yet
        // One file per test: ctest runs them side by side.
        const std::string file = std::string("/tmp/zintara-render-scene-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
        ASSERT_TRUE(game.screenshot(file));
        auto loaded = Shot::load(file);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(loaded->image.width, 1136);
        ASSERT_EQ(loaded->image.height, 640);
        shot = std::move(*loaded);
    }

    test::GameDriver game{{.boot = false}};
    Rows rows;
    eng::RefPtr<eng::TextLabel> text;
    eng::RefPtr<eng::BitmapLabel> bitmap;
    eng::RefPtr<eng::ParticleEffect> burst;
    eng::RefPtr<eng::TableView> table;
    std::optional<Shot> shot;
};

TEST_F(RenderScene, PixelsShowEachNodeAsLaidOut) {
    // Blend results on the panel, per channel: normal at half opacity mixes;
    // (one, one) adds; (source alpha, one) at half opacity adds half; the
    // multiply darkens; premultiplied at full opacity covers; modulate
    // darkens alike at half opacity.
    auto mix = [](int s, int d) { return (s * 128 + d * 127) / 255; };
    const Color3 normalHalf(mix(kTint.r, kPanel.r), mix(kTint.g, kPanel.g), mix(kTint.b, kPanel.b));
    const Color3 added(kTint.r + kPanel.r, kTint.g + kPanel.g, kTint.b + kPanel.b);
    const Color3 halfAdded(kPanel.r + kTint.r / 2, kPanel.g + kTint.g / 2, kPanel.b + kTint.b / 2);
    const Color3 multiplied(kTint.r * kPanel.r / 255, kTint.g * kPanel.g / 255, kTint.b * kPanel.b / 255);

    struct Check {
        const char* what;
        Vec2 at;
        Color3 expected;
        int tolerance;
    };
    const Check checks[] = {
        {"file sprite inside", {80, 560}, {255, 255, 255}, 8},
        {"file sprite: just outside its 102 units", {80 + 56, 560}, kStage, 8},
        {"sheet sprite shows the frame set last (red)", {220, 560}, {255, 0, 0}, 12},
        {"sheet sprite: just outside its 108 units", {220 + 58, 560}, kStage, 8},
        {"turned sprite centre", {360, 560}, {255, 255, 255}, 8},
        {"turned sprite: a corner of the upright square is empty", {360 + 34, 560 + 34}, kStage, 8},
        {"turned sprite: its corner points right", {360 + 50, 560}, {255, 255, 255}, 8},
        {"turned sprite: scaled, not its full 102 units", {360 + 66, 560}, kStage, 8},
        {"gradient top is the start colour", {1050, 625}, {255, 0, 0}, 20},
        {"gradient bottom is the end colour", {1050, 495}, {0, 0, 255}, 20},
        {"gradient middle is between", {1050, 560}, {128, 0, 128}, 20},
        {"table cell 0 at the top", {550, 430}, Rows::colorOf(0), 4},
        {"table cell 1", {550, 380}, Rows::colorOf(1), 4},
        {"table cell 2 shown down to the view's edge", {550, 333}, Rows::colorOf(2), 4},
        {"table cell 2 cut below the view", {550, 326}, kStage, 4},
        {"table cell 0 inside the view's right edge", {696, 430}, Rows::colorOf(0), 4},
        {"table cell 0 cut right of the view", {704, 430}, kStage, 4},
        {"blend panel between sprites", {155, 85}, kPanel, 2},
        {"blend normal, half opacity", {80, 85}, normalHalf, 6},
        {"blend (one, one) is brighter", {230, 85}, added, 6},
        {"blend (source alpha, one), half opacity", {380, 85}, halfAdded, 6},
        {"blend multiply is darker", {530, 85}, multiplied, 6},
        {"blend premultiplied, opaque", {680, 85}, kTint, 6},
        {"blend modulate darkens whatever its opacity", {830, 85}, multiplied, 6},
    };
    for (const Check& c : checks) {
        Color3 got = shot->at(c.at);
        EXPECT_LE(distance(got, c.expected), c.tolerance)
            << c.what << " at (" << c.at.x << ", " << c.at.y << "): got (" << int(got.r) << ", " << int(got.g)
            << ", " << int(got.b) << "), expected (" << int(c.expected.r) << ", " << int(c.expected.g) << ", "
            << int(c.expected.b) << ")";
    }
}

TEST_F(RenderScene, LabelsHaveInkInsideTheirBoxesOnly) {
    auto ink = [](Color3 c) { return distance(c, kStage) > 60; };
    for (eng::Node* label : {static_cast<eng::Node*>(text.get()), static_cast<eng::Node*>(bitmap.get())}) {
        Rect box = test::GameDriver::screenRect(label);
        ASSERT_GT(box.size.width, 40) << test::GameDriver::textOf(label);
        float area = box.size.width * box.size.height;
        int inside = shot->count(box, ink);
        EXPECT_GT(inside, area * 0.05f) << test::GameDriver::textOf(label);
        EXPECT_LT(inside, area * 0.8f) << test::GameDriver::textOf(label);
        // A band around the box, clear of it by two units for edge smoothing.
        int around = shot->count(grown(box, 12), ink) - shot->count(grown(box, 2), ink);
        EXPECT_EQ(around, 0) << test::GameDriver::textOf(label);
    }
    // The bitmap label's ink takes its green tint; the TrueType one is white.
    EXPECT_GT(shot->count(test::GameDriver::screenRect(bitmap.get()),
                          [](Color3 c) { return c.g > 180 && c.r < 40 && c.b < 40; }),
              100);
    EXPECT_GT(shot->count(test::GameDriver::screenRect(text.get()),
                          [](Color3 c) { return c.r > 230 && c.g > 230 && c.b > 230; }),
              100);
}

TEST_F(RenderScene, ParticleBurstDrawsRedBitsAroundTheEmitter) {
    ASSERT_GT(burst->particleCount(), 20);
    auto red = [](Color3 c) { return c.r > 150 && c.g < 90 && c.b < 90; };
    const Rect nearEmitter(150 - 110, 360 - 110, 220, 220);
    EXPECT_GT(shot->count(nearEmitter, red), 2000);
    // Six frames cannot carry a bit further than this.
    const Rect farAbove(150 - 110, 360 + 110, 220, 10);
    EXPECT_EQ(shot->count(farAbove, red), 0);
}

} // namespace
