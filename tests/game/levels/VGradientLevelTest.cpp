// Level 17's own rules: the zone and the speed of each round, the line
// fading after a quarter of the height, the tap judged where the line really
// is, taps that are not judged, and the pause menu.
#include <cmath>

#include "General/TouchableSprite.h"
#include "HostCalls.h"
#include "Levels/VGradientLevel.h"
#include "VGradientFixture.h"
#include "engine/GradientLayer.h"
#include "engine/TouchDispatcher.h"
#include "host/HostEntry.h"

namespace vgradient {
namespace {

using test::GameDriver;

constexpr double kResultAnimation = 8;
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGreen{0, 200, 0};
constexpr eng::Color3 kGrey{120, 120, 120};

// --- the zone and the line of each round ---------------------------------------------------

struct RoundCase {
    int round;
    double riseSeconds; // through the whole height
    float zoneHeight;
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class VGradientRoundTest : public VGradientTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(VGradientRoundTest, LineRisesSteadilyFadesAfterAQuarterAndPassesTheZoneOnTime) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(bot.start());
    const double opened = waitForTheZoneToOpen();
    game.advance(1.1);
    const eng::Size win = game.windowSize();
    const eng::Sprite* band = bot.zone();
    ASSERT_NE(band, nullptr);
    EXPECT_FLOAT_EQ(bot.zoneCentre(), win.height * 0.75f);
    EXPECT_NEAR(GameDriver::screenRect(band).size.height, c.zoneHeight, 0.01f);
    EXPECT_EQ(band->getBlendFunc(), eng::BlendFunc::modulate());

    // In full sight up to a quarter of the height, at H / M units a second.
    ASSERT_TRUE(bot.waitForRise());
    const float speed = static_cast<float>(win.height / c.riseSeconds * GameDriver::kFrame);
    EXPECT_NEAR(bot.speedPerFrame(), 0, 0) << "not measured yet";
    float last = lineHeight();
    while (lineHeight() < win.height / 4) {
        EXPECT_EQ(bot.gradient()->getOpacity(), 255);
        game.frames(1);
        if (lineHeight() < win.height / 4) {
            EXPECT_NEAR(lineHeight() - last, speed, 0.01f);
        }
        last = lineHeight();
    }
    // Gone a tenth of the height later, and still climbing at the same speed.
    EXPECT_TRUE(game.runUntil([&] { return !bot.lineShown(); }, c.riseSeconds));
    EXPECT_NEAR(lineHeight(), win.height * 0.35f, speed + 0.01f);

    // At the zone's centre 3/4 M + 1 s after the run began (a frame after
    // the zone started to open).
    const double atCentre = opened + GameDriver::kFrame + c.riseSeconds * 0.75 + 1;
    game.advance(atCentre - game.now());
    EXPECT_NEAR(lineHeight(), win.height * 0.75f, speed + 0.01f);
    EXPECT_FALSE(bot.lineShown());
}

INSTANTIATE_TEST_SUITE_P(Rounds, VGradientRoundTest,
                         ::testing::Values(RoundCase{1, 12, 160}, RoundCase{2, 15, 100},
                                           RoundCase{3, 20, 50}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- the judgement ----------------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    float height;
    bool inside;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class VGradientLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(VGradientLimitTest, ToleranceIncludesItsLimit) {
    EXPECT_EQ(VGradientLevel::lineInZone(GetParam().height, 480, 25), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, VGradientLimitTest,
                         ::testing::Values(LimitCase{"Centre", 480, true}, LimitCase{"TopLimit", 505, true},
                                           LimitCase{"BottomLimit", 455, true},
                                           LimitCase{"HairAboveTheTop", 505.01f, false},
                                           LimitCase{"HairBelowTheBottom", 454.99f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stopped a little inside or outside either edge of the zone, the line shows
// where it really is, green inside, grey outside.
struct StopCase {
    const char* name;
    float edge;   // +1 top, -1 bottom
    float beyond; // units past the edge (negative: inside)
    bool passes;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class VGradientStopTest : public VGradientTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(VGradientStopTest, LineReappearsWhereItReallyIs) {
    const StopCase& c = GetParam();
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRise());
    ASSERT_TRUE(bot.stopAt(c.edge * (bot.zoneReach() + c.beyond)));
    game.frames(1);
    eng::GradientLayer* g = bot.gradient();
    EXPECT_TRUE(bot.lineShown());
    EXPECT_EQ(g->getOpacity(), 255);
    EXPECT_NEAR(lineHeight(), bot.tappedAt(), 0.01f);
    EXPECT_EQ(g->endColor(), c.passes ? kGreen : kGrey);
    EXPECT_EQ(beeps(), c.passes ? 1 : 0);
    EXPECT_EQ(errors(), c.passes ? 0 : 1);
    // It stays where it stopped.
    const float stopped = lineHeight();
    game.advance(1);
    EXPECT_EQ(lineHeight(), stopped);
    if (c.passes)
        EXPECT_TRUE(bot.waitForRoundWon(0, 3));
    else
        EXPECT_TRUE(test::waitForRoundFailed(game));
}

INSTANTIATE_TEST_SUITE_P(Cases, VGradientStopTest,
                         ::testing::Values(StopCase{"JustInsideTheBottom", -1, -2, true},
                                           StopCase{"JustBelowTheBottom", -1, 2, false},
                                           StopCase{"JustInsideTheTop", 1, -2, true},
                                           StopCase{"JustAboveTheTop", 1, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Taps before the line has passed a quarter of the height only show the
// marker; after the first judged tap no other is judged.
TEST_F(VGradientTest, OnlyTheFirstTapAfterAQuarterOfTheHeightIsJudged) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRise());
    const eng::Vec2 at(300, 200);
    game.tap(at);
    auto* marker = dynamic_cast<eng::Sprite*>(game.find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name == "universal_tap.png" && GameDriver::isShown(s);
    }));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(GameDriver::screenCentre(marker), at);
    EXPECT_FLOAT_EQ(marker->getScale(), 1.0f);
    EXPECT_EQ(marker->getBlendFunc(), eng::BlendFunc::additive());
    const float before = lineHeight();
    game.frames(2);
    EXPECT_GT(lineHeight(), before) << "still rising";
    EXPECT_EQ(beeps() + errors(), 0);

    ASSERT_TRUE(bot.stopAt(0));
    ASSERT_TRUE(bot.waitForGreen());
    const float stopped = lineHeight();
    bot.tap();
    game.advance(0.5);
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(errors(), 0);
    EXPECT_EQ(lineHeight(), stopped);
    EXPECT_EQ(bot.gradient()->endColor(), kGreen);
    EXPECT_TRUE(bot.waitForRoundWon(0, 3));
}

// --- a failed round, the pause menu, leaving --------------------------------------------------

// In round 2 the player never taps: the line reaches the top, grey, and the
// round fails; the player skips it for the one cheat a new player has, and
// the bot wins round 3. The skipped attempt shows five stars without award.
TEST_F(VGradientTest, LineReachingTheTopUntappedFailsRoundTwoAndSkipRecovers) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.waitForRoundWon(0));

    ASSERT_TRUE(bot.waitForRise());
    const eng::Size win = game.windowSize();
    ASSERT_TRUE(game.runUntil([&] { return errors() == 1; }, 20));
    EXPECT_FLOAT_EQ(lineHeight(), win.height);
    EXPECT_TRUE(bot.lineShown());
    EXPECT_EQ(bot.gradient()->getOpacity(), 255);
    EXPECT_EQ(bot.gradient()->endColor(), kGrey);
    ASSERT_TRUE(test::waitForRoundFailed(game));

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kSkipButton));
    ASSERT_TRUE(test::waitAtRest(game, menu().skipRoundButton()));
    game.tapNode(menu().skipRoundButton());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(game.runUntil([&] { return test::resultShown(game); }, 15));
    game.advance(kResultAnimation);

    EXPECT_EQ(HostCalls::cheatsCount(), 0);
    EXPECT_EQ(bot.roundsWon(), 2);
    EXPECT_NE(game.findText("MISTAKES: 0"), nullptr);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels17-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(17));
}

// The opening zone and the rising line stand still under the pause menu; a
// tap while the menu goes up stops nothing.
TEST_F(VGradientTest, PauseMenuFreezesTheZoneAndTheLine) {
    open();
    ASSERT_TRUE(bot.start());
    waitForTheZoneToOpen();
    game.advance(0.1);
    ASSERT_TRUE(test::pullPanelDown(game));
    const eng::Sprite* band = bot.zone();
    ASSERT_NE(band, nullptr);
    const float opening = band->getScaleY();
    EXPECT_GT(opening, 0);
    EXPECT_LT(opening, 0.8f);
    const float line = lineHeight();
    game.advance(3);
    EXPECT_EQ(band->getScaleY(), opening);
    EXPECT_EQ(lineHeight(), line);

    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return band->getScaleY() > opening; }, 3));
    EXPECT_FLOAT_EQ(band->getScaleY() - opening, 1.0f / 60 * 0.8f);
    ASSERT_TRUE(bot.waitForRise());
    ASSERT_TRUE(bot.stopAt(0));
    EXPECT_TRUE(bot.waitForGreen());
}

TEST_F(VGradientTest, TapWhileThePauseMenuRisesStopsNothing) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRise());
    // Past a quarter of the height, where a tap would be judged.
    ASSERT_TRUE(game.runUntil([&] { return lineHeight() > game.windowSize().height * 0.3f; }, 10));
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kPlayButton));
    game.advance(0.3);
    const float frozen = lineHeight();
    bot.tap();
    game.advance(0.5);
    EXPECT_EQ(beeps() + errors(), 0);
    EXPECT_EQ(bot.gradient()->endColor(), kRed);
    EXPECT_EQ(lineHeight(), frozen);
    // Once the level runs on the line climbs again, and the next tap is judged.
    ASSERT_TRUE(game.runUntil([&] { return lineHeight() > frozen; }, 2));
    bot.tap();
    EXPECT_EQ(beeps() + errors(), 1);
}

// Once the player has left, taps on the menus never reach the level.
TEST_F(VGradientTest, LeavingTheLevelTakesItsTouchesAway) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForRise());
    const eng::TouchDelegate* level = game.findType<VGradientLevel>();
    ASSERT_TRUE(eng::TouchDispatcher::instance().contains(level));
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kMenuButton));
    ASSERT_TRUE(game.runUntil(
        [&] { return host::nativeInMainMenu() && game.findType<VGradientLevel>() == nullptr; }, 5));
    EXPECT_FALSE(eng::TouchDispatcher::instance().contains(level));
    for (int i = 0; i < 3; ++i) {
        game.tap({100.0f + 300 * i, 600});
        game.frames(3);
    }
}

} // namespace
} // namespace vgradient
