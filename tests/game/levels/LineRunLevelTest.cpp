// Level 15's own rules: a leading end on a band's edge, the bands and runs
// of each round, a bar stopped outside or run out, the button left live
// after a miss, the buttons' wide touch area, and a stray press before the
// bars of a restarted round run.
#include <cmath>

#include "LineRunFixture.h"
#include "engine/Sprite.h"

namespace linerun {
namespace {

using test::GameDriver;
using test::LineRunBot;

constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGreen{0, 200, 0};
constexpr eng::Color3 kGrey{160, 160, 160};

// --- the band's edges --------------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    float end; // the band spans 736 .. 936
    bool inside;
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }
};

class LineRunEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(LineRunEdgeTest, ALeadingEndOnAnEdgeIsInside) {
    EXPECT_EQ(LineRunLevel::insideBand(GetParam().end, 836, 100), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineRunEdgeTest,
                         ::testing::Values(EdgeCase{"Middle", 836, true}, EdgeCase{"NearEdge", 736, true},
                                           EdgeCase{"FarEdge", 936, true},
                                           EdgeCase{"JustShort", 735.9f, false},
                                           EdgeCase{"JustPast", 936.1f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- each round ----------------------------------------------------------------------------------

struct RoundCase {
    int round;
    float band;
    int runMs;
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class LineRunRoundTest : public LineRunTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(LineRunRoundTest, BothBarsRunFromTheirEdgesAndStoppedInTheirBandsCompleteTheRound) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return game.played("go.mp3"); }, 5));
    // Both leading ends wait on their edges.
    EXPECT_FLOAT_EQ(bot.leadingEnd(Bar::kRed), 0);
    EXPECT_FLOAT_EQ(bot.leadingEnd(Bar::kGreen), 0);
    EXPECT_NEAR(2 * bandHalf(Bar::kRed), c.band, 0.01f);
    EXPECT_NEAR(2 * bandHalf(Bar::kGreen), c.band, 0.01f);
    EXPECT_FLOAT_EQ(bandMiddle(Bar::kRed), game.windowSize().width - 300);
    EXPECT_FLOAT_EQ(bandMiddle(Bar::kGreen), game.windowSize().height * 0.75f);

    ASSERT_TRUE(bot.waitForRun());
    ASSERT_TRUE(bot.stopBoth());
    const float run[2] = {game.windowSize().width, game.windowSize().height};
    for (Bar b : {Bar::kRed, Bar::kGreen}) {
        SCOPED_TRACE(b);
        EXPECT_NEAR(bot.stoppedAt(b), bandMiddle(b), bot.speedPerFrame(b) * 1.5f);
        // The whole run takes the base time give or take a quarter.
        const double seconds = run[b] / bot.speedPerFrame(b) * GameDriver::kFrame;
        EXPECT_GE(seconds, 0.75 * c.runMs / 1000 - 0.02);
        EXPECT_LE(seconds, 1.25 * c.runMs / 1000 + 0.02);
    }
    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 2);
    EXPECT_TRUE(bot.waitForRoundWon(0));
}

INSTANTIATE_TEST_SUITE_P(Rounds, LineRunRoundTest,
                         ::testing::Values(RoundCase{1, 200, 2000}, RoundCase{2, 100, 1500},
                                           RoundCase{3, 50, 1300}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- mistakes --------------------------------------------------------------------------------------

// The red bar stopped short of its band fails the round and stops the green
// one; from then on the frame takes the touches, so the green button judges
// nothing more and the round ends once.
TEST_F(LineRunTest, ABarStoppedOutsideItsBandIsAMistakeAndTheOtherStops) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForRun());
    EXPECT_FALSE(bot.stopBoth(-bandHalf(Bar::kRed) - 60, 10000));
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    const float green = bot.leadingEnd(Bar::kGreen);
    game.advance(0.5);
    EXPECT_EQ(bot.bar(Bar::kRed)->getColor(), kGrey);
    EXPECT_EQ(bot.bar(Bar::kGreen)->getColor(), kGreen);
    EXPECT_EQ(bot.leadingEnd(Bar::kGreen), green);

    pressButton(Bar::kGreen);
    game.frames(2);
    EXPECT_EQ(game.countLogged("button Pressed"), 1);
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(game.audio().effectCount("mistake.mp3"), 1);
    EXPECT_NE(game.findText("ROUND FAILED!"), nullptr);
}

TEST_F(LineRunTest, OneBarInsideAndTheOtherRunningOutIsAMistake) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForRun());
    // Green aimed past the top of the screen: it runs out.
    EXPECT_FALSE(bot.stopBoth(0, 10000));
    EXPECT_TRUE(game.logged("Line run Out"));
    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 1);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    EXPECT_FLOAT_EQ(bot.leadingEnd(Bar::kGreen), game.windowSize().height);
    game.advance(0.5);
    EXPECT_EQ(bot.bar(Bar::kGreen)->getColor(), kGrey);
    EXPECT_EQ(bot.bar(Bar::kRed)->getColor(), kRed);
    EXPECT_TRUE(test::waitForRoundFailed(game));
}

// --- the buttons ------------------------------------------------------------------------------------

struct ReachCase {
    const char* name;
    eng::Vec2 offset; // from the red button's centre; its image is 102 wide
    bool presses;
    friend void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }
};

class LineRunReachTest : public LineRunTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(LineRunReachTest, AButtonTakesTouchesUpTo125UnitsBeyondItsImage) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForRun());
    pressButton(Bar::kRed, GetParam().offset);
    game.frames(2);
    EXPECT_EQ(game.logged("button Pressed"), GetParam().presses);
    // Every touch leaves the tap marker where it came down.
    const eng::Node* marker = game.find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name == "universal_tap.png" && GameDriver::isShown(s);
    });
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(GameDriver::screenCentre(marker),
              GameDriver::screenCentre(bot.button(Bar::kRed)) + GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Places, LineRunReachTest,
                         ::testing::Values(ReachCase{"OnTheImage", {0, 0}, true},
                                           ReachCase{"124Right", {51 + 124, 0}, true},
                                           ReachCase{"124Up", {0, 51 + 124}, true},
                                           ReachCase{"126Right", {51 + 126, 0}, false},
                                           ReachCase{"126Up", {0, 51 + 126}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The green button left live by a miss must not judge the restarted round
// before its bars run: the mistake would fail the round the moment it runs.
TEST_F(LineRunTest, AStrayPressBeforeTheBarsOfARestartedRoundRunDoesNothing) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForRun());
    EXPECT_FALSE(bot.stopBoth(-bandHalf(Bar::kRed) - 60, 10000));
    ASSERT_TRUE(test::waitForRoundFailed(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    const int presses = game.countLogged("button Pressed");
    const int gos = game.audio().effectCount("go.mp3");
    // From the go sign until just before the bars get ready to run.
    ASSERT_TRUE(game.runUntil([&] { return game.audio().effectCount("go.mp3") > gos; }, 8));
    const double go = game.now();
    while (game.now() < go + 1.0)
        pressButton(Bar::kGreen);
    EXPECT_EQ(game.countLogged("button Pressed"), presses);
    EXPECT_EQ(bot.bar(Bar::kRed)->getColor(), kRed);
    EXPECT_EQ(bot.bar(Bar::kGreen)->getColor(), kGreen);
    ASSERT_TRUE(bot.stopBoth());
    EXPECT_TRUE(bot.waitForRoundWon(0));
    EXPECT_EQ(game.audio().effectCount("mistake.mp3"), 1);
}

} // namespace
} // namespace linerun
