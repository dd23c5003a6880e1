// Level 5's own rules: whole landing, overhang and miss, the platform of each
// round, the tap marker, pausing the flight and restarting.
#include <cmath>
#include <vector>

#include "BoxRunFixture.h"
#include "Levels/BoxRunLevel.h"
#include "engine/ParticleEffect.h"
#include "engine/Sprite.h"

namespace boxrun {
namespace {

using test::GameDriver;

constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGrey{160, 160, 160};
// Side of the square box on screen. The landing cases below use spans of the same width, such as
// 529 to 631, and the overhang test derives its offsets from it.
constexpr float kBoxSize = 102;

// --- the judgement ----------------------------------------------------------------------

struct LandingCase {
    const char* name;
    // Horizontal edges of the box as it comes down; height plays no part in the judgement.
    float boxLeft, boxRight; // the platform spans 500 .. 660
    BoxRunLevel::Landing landing;
    friend void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }
};

class BoxRunLandingTest : public ::testing::TestWithParam<LandingCase> {};

// Calls the static judgement directly, with no level opened, so exact edge values can be tried
// that a box moving frame by frame would hardly ever hit.
TEST_P(BoxRunLandingTest, JudgesWhereTheBoxComesDown) {
    const LandingCase& c = GetParam();
    EXPECT_EQ(BoxRunLevel::judgeLanding(c.boxLeft, c.boxRight, 500, 660), c.landing);
}

using L = BoxRunLevel::Landing;
// Both platform edges are inclusive. A box from 500 to 602 is still whole, and one from 398 to 500
// that merely touches the edge is an overhang. A miss needs a real gap, here 0.1. The two boxes
// partly off the screen lie far from the platform and count as plain misses.
INSTANTIATE_TEST_SUITE_P(Cases, BoxRunLandingTest,
                         ::testing::Values(LandingCase{"Middle", 529, 631, L::Whole},
                                           LandingCase{"OnTheLeftEdge", 500, 602, L::Whole},
                                           LandingCase{"OnTheRightEdge", 558, 660, L::Whole},
                                           LandingCase{"HairOverTheLeftEdge", 499.5f, 601.5f, L::Overhang},
                                           LandingCase{"HairOverTheRightEdge", 558.5f, 660.5f, L::Overhang},
                                           LandingCase{"TouchingFromTheLeft", 398, 500, L::Overhang},
                                           LandingCase{"TouchingFromTheRight", 660, 762, L::Overhang},
                                           LandingCase{"JustShortOnTheLeft", 397.9f, 499.9f, L::Miss},
                                           LandingCase{"JustPastOnTheRight", 660.1f, 762.1f, L::Miss},
                                           LandingCase{"PartlyOffTheLeftEdge", -60, 42, L::Miss},
                                           LandingCase{"PartlyOffTheRightEdge", 1100, 1202, L::Miss}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the platform of each round ------------------------------------------------------------

struct RoundCase {
    int round;
    // The factors are 0.7, 0.55 and 0.4, giving 280, 220 and 160.
    float platformWidth; // 400 units scaled
    // Caps the platform's top at 50 plus the window height divided by this, so a larger divisor
    // keeps the platform lower.
    int heightDivisor;
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class BoxRunRoundTest : public BoxRunTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(BoxRunRoundTest, PlatformLiesInTheRightHalfBelowTheFlight) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForFlight());
    const eng::Size win = game.windowSize();
    const eng::Rect plat = platformRect();
    EXPECT_NEAR(plat.size.width, c.platformWidth, 0.01f);
    // Wider than the box, so a whole landing can be made.
    EXPECT_GT(plat.size.width, kBoxSize);
    EXPECT_GE(plat.minX(), win.width / 2);
    EXPECT_LT(plat.maxX(), win.width);
    EXPECT_GE(plat.minY(), 50);
    EXPECT_LT(plat.maxY(), 50 + win.height / c.heightDivisor);
    // The flight height is the same in each round. The box's lower edge is at half the height plus
    // 99, while even in round 1 the platform's top stays under half the height plus 50, so the
    // flying box clears it.
    EXPECT_FLOAT_EQ(GameDriver::screenCentre(bot.box()).y, win.height / 2 + 150);
    // The arrow over the platform has gone once the box flies.
    EXPECT_EQ(game.find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name == "down_arrow_double_red.png" && GameDriver::isShown(s);
    }),
              nullptr);

    // One pass across the screen takes 0.75 s give or take a quarter.
    std::vector<double> wraps;
    // The box flies left to right and starts over at the left, so x falling between two frames
    // marks the start of a new pass.
    float lastX = GameDriver::screenCentre(bot.box()).x;
    ASSERT_TRUE(game.runUntil(
        [&] {
            const float x = GameDriver::screenCentre(bot.box()).x;
            if (x < lastX)
                wraps.push_back(game.now());
            lastX = x;
            return wraps.size() == 3;
        },
        5));
    // The first wrap ends a pass that was already under way, so only the gaps between wraps are
    // timed: three wraps give two full passes. The limits are 0.75 * 0.75 = 0.563 and 0.75 * 1.25
    // = 0.937, with a frame of slack for each end.
    for (size_t i = 1; i < wraps.size(); ++i) {
        EXPECT_GE(wraps[i] - wraps[i - 1], 0.563 - 2 * GameDriver::kFrame);
        EXPECT_LE(wraps[i] - wraps[i - 1], 0.937 + 2 * GameDriver::kFrame);
    }
    // The bot aims at the platform's centre, which also shows that the box can still be dropped
    // after several passes.
    ASSERT_TRUE(bot.dropAt(0));
    EXPECT_TRUE(bot.waitForGreen());
}

INSTANTIATE_TEST_SUITE_P(Rounds, BoxRunRoundTest,
                         ::testing::Values(RoundCase{1, 280, 2}, RoundCase{2, 220, 3}, RoundCase{3, 160, 4}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- taps outside the flight ---------------------------------------------------------------------

std::vector<eng::Sprite*> tapMarkers(const GameDriver& game) {
    // Collects only markers that are shown, so a marker that has faded or been hidden no longer
    // counts. Sprites without a frame are skipped before the name is read.
    std::vector<eng::Sprite*> out;
    for (eng::Sprite* s : game.findAllOfType<eng::Sprite>())
        if (s->frame() && s->frame()->name == "universal_tap.png" && GameDriver::isShown(s))
            out.push_back(s);
    return out;
}

TEST_F(BoxRunTest, TapsDuringTheCountdownAndAfterTheLandingOnlyShowTheMarker) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    // The sound marks the start of the countdown, when the box is not flying yet.
    ASSERT_TRUE(game.runUntil([&] { return game.played("321go.mp3"); }, 6));
    const eng::Vec2 at(300, 200);
    game.tap(at);
    std::vector<eng::Sprite*> marks = tapMarkers(game);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(GameDriver::screenCentre(marks[0]), at);
    EXPECT_FLOAT_EQ(marks[0]->getScale(), 0.5f);
    EXPECT_EQ(marks[0]->getBlendFunc(), eng::BlendFunc::additive());
    game.advance(0.5);
    // The first marker must be gone before the later tap, or the count of one there would not
    // prove that the second tap made its own.
    EXPECT_TRUE(tapMarkers(game).empty());
    // The level logs this line when it takes a tap as a drop, so the log tells a drop from a tap
    // that only shows the marker.
    EXPECT_FALSE(game.logged("touchBegan: stop all actions"));

    ASSERT_TRUE(bot.playRound());
    EXPECT_EQ(game.countLogged("touchBegan: stop all actions"), 1);
    // The resting place is kept so that an exact comparison after the next tap shows that the
    // landed box did not move.
    const eng::Rect landed = boxRect();
    game.tap(at);
    EXPECT_EQ(tapMarkers(game).size(), 1u);
    game.advance(0.5);
    EXPECT_EQ(game.countLogged("touchBegan: stop all actions"), 1);
    EXPECT_EQ(boxRect(), landed);
}

// --- a miss and an overhang ----------------------------------------------------------------------

TEST_F(BoxRunTest, AMissFallsOutOfTheScreenAndExplodesAtTheBottomEdge) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForFlight());
    const eng::Rect plat = platformRect();
    // Far left of the platform.
    ASSERT_TRUE(bot.dropAt(200 - GameDriver::screenCentre(bot.platform()).x));
    const double tapped = game.now();
    // The bot can only tap on a frame, so the real drop position is read back instead of assuming
    // 200. The burst must appear at exactly this x.
    const float x = bot.droppedAt().x;
    ASSERT_TRUE(game.runUntil([&] { return !game.findAllOfType<eng::ParticleEffect>().empty(); }, 1));
    auto bursts = game.findAllOfType<eng::ParticleEffect>();
    EXPECT_EQ(bursts[0]->getPosition(), eng::Vec2(x, 0));
    EXPECT_FLOAT_EQ(bursts[0]->getScale(), 1.5f);
    EXPECT_NEAR(game.now() - tapped, 0.5, 2 * GameDriver::kFrame);
    EXPECT_TRUE(game.played("error.mp3"));
    game.advance(0.55);
    eng::Node* box = bot.box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getColor(), kGrey);
    EXPECT_LE(GameDriver::screenRect(box).maxY(), 0.5f);

    ASSERT_TRUE(test::waitForRoundFailed(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    // The same platform, a red box at the left edge again.
    ASSERT_TRUE(game.runUntil([&] { return bot.box() && bot.box()->getColor() == kRed; }, 5));
    EXPECT_EQ(platformRect(), plat);
    ASSERT_TRUE(bot.playRound());
}

struct OverhangCase {
    const char* name;
    // Used as a factor, so one set of formulas serves both edges.
    float side; // +1 right, -1 left
    friend void PrintTo(const OverhangCase& c, std::ostream* os) { *os << c.name; }
};

class BoxRunOverhangTest : public BoxRunTest, public ::testing::WithParamInterface<OverhangCase> {};

TEST_P(BoxRunOverhangTest, OnlyTheOverhangingPartStaysRedAboveTheGhost) {
    const float side = GetParam().side;
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForFlight());
    const eng::Rect plat = platformRect();
    // 30 units of the box on the platform, give or take a frame's flight.
    ASSERT_TRUE(bot.dropAt(side * (plat.size.width / 2 + kBoxSize / 2 - 30)));
    const float x = bot.droppedAt().x;
    // The outer edge of the box and the platform edge it hangs over. The red part must end up
    // exactly between these two.
    const float outer = x + side * kBoxSize / 2;
    const float edge = side > 0 ? plat.maxX() : plat.minX();
    ASSERT_GT(std::fabs(outer - edge), 0);
    ASSERT_LT(std::fabs(outer - edge), kBoxSize);

    // Half a second of falling and half a second of shrinking, plus a little so that both have
    // ended.
    game.advance(1.05);
    const eng::Rect box = boxRect();
    EXPECT_NEAR(side > 0 ? box.maxX() : box.minX(), outer, 0.01f);
    EXPECT_NEAR(side > 0 ? box.minX() : box.maxX(), edge, 0.01f);
    EXPECT_NEAR(box.minY(), plat.maxY(), 0.01f);
    eng::Node* ghost = bot.ghost();
    ASSERT_NE(ghost, nullptr);
    // The ghost keeps the full size and the place where the box came down, so its centre is half a
    // box above the platform's top.
    EXPECT_EQ(GameDriver::screenCentre(ghost), eng::Vec2(x, plat.maxY() + kBoxSize / 2));
    EXPECT_EQ(ghost->getColor(), kGrey);
    EXPECT_EQ(ghost->getOpacity(), 200);

    // The shrink sounds while it lasts, then the error.
    unsigned loopId = 0;
    double loopAt = -1, stopAt = -1, errorAt = -1;
    // The stop event is matched by the id of the looping effect, so stops of other sounds are
    // ignored. The check on loopAt keeps a stop that comes before the loop from matching the
    // initial id of 0. A time left at -1 means the event was not found.
    for (const eng::SoundEvent& e : game.audio().events()) {
        if (e.what == "effect" && e.file == "red_dot.mp3" && e.loop) {
            loopId = e.id;
            loopAt = e.time;
        }
        if (e.what == "stopEffect" && loopAt >= 0 && e.id == loopId)
            stopAt = e.time;
        if (e.what == "effect" && e.file == "error.mp3")
            errorAt = e.time;
    }
    ASSERT_GE(loopAt, 0);
    EXPECT_NEAR(stopAt - loopAt, 0.5, 2 * GameDriver::kFrame);
    EXPECT_NEAR(errorAt, stopAt, 1e-9);
    EXPECT_TRUE(test::waitForRoundFailed(game));
}

INSTANTIATE_TEST_SUITE_P(Sides, BoxRunOverhangTest,
                         ::testing::Values(OverhangCase{"Right", 1}, OverhangCase{"Left", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- pause ----------------------------------------------------------------------------------------

TEST_F(BoxRunTest, PausingFreezesTheFlightAndResumingGoesOn) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForFlight());
    ASSERT_TRUE(test::pullPanelDown(game));
    EXPECT_TRUE(game.logged("Pause BoxRunLevel"));
    // Read only once the panel is down. The comparison two seconds later is exact, because a
    // paused box must not move at all.
    const float x = GameDriver::screenCentre(bot.box()).x;
    game.advance(2);
    EXPECT_EQ(GameDriver::screenCentre(bot.box()).x, x);
    // Pulling the panel down also touches the screen, and that touch must not drop the box.
    EXPECT_FALSE(game.logged("touchBegan: stop all actions"));

    ASSERT_TRUE(test::startFromPanel(game));
    // The level runs on only some time after the button is pressed, so the bot waits for the log
    // line before it plays.
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Resume BoxRunLevel"); }, 3));
    ASSERT_TRUE(bot.playRound());
}

// A round restarted from the pause menu while the box flew takes no drop
// during its countdown.
TEST_F(BoxRunTest, RestartFromThePauseMenuDuringTheFlightJudgesNoTapInTheCountdown) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForFlight());
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    // The first countdown has already sounded, so asking whether the file was played would be true
    // at once. Only a rise in the count shows that the new countdown has begun.
    const int countdowns = game.audio().effectCount("321go.mp3");
    ASSERT_TRUE(game.runUntil([&] { return game.audio().effectCount("321go.mp3") > countdowns; }, 6));
    game.tap({300, 200});
    EXPECT_FALSE(game.logged("touchBegan: stop all actions"));
    ASSERT_TRUE(bot.playRound());
}

// Restart from the pause menu during the countdown: the pending start of the
// flight goes with it, and the box waits for the new countdown.
TEST_F(BoxRunTest, RestartFromThePauseMenuDuringTheCountdownWaitsForTheNewOne) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return game.played("321go.mp3"); }, 6));
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.waitForFlight());
    // Takes the start of the flight as two frames before the bot reports it.
    const double flying = game.now() - 2 * GameDriver::kFrame;
    double countdown = -1;
    // Each match overwrites the last, which leaves the time of the second countdown, the one
    // started by Restart.
    for (const eng::SoundEvent& e : game.audio().events())
        if (e.what == "effect" && e.file == "321go.mp3")
            countdown = e.time;
    EXPECT_EQ(game.audio().effectCount("321go.mp3"), 2);
    // The flight starts a quarter second after the countdown's end.
    EXPECT_NEAR(flying - countdown, 2.046 + 0.25, 2 * GameDriver::kFrame);
    ASSERT_TRUE(bot.dropAt(0));
    ASSERT_TRUE(bot.waitForGreen());
    // Restart begins the round anew without resuming the paused one, so no resume is logged.
    EXPECT_FALSE(game.logged("Resume BoxRunLevel"));
}

} // namespace
} // namespace boxrun
