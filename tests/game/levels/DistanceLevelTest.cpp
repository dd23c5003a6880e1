// Level 13's own rules: the boxes and fall of each round, the gap at and
// just inside the line, a box reaching the line, the limit on the total, a
// fast run of taps, and pausing a fall.
#include <cmath>
#include <vector>

#include "DistanceFixture.h"
#include "engine/ParticleEffect.h"

namespace distance {
namespace {

using test::DistanceBot;
using test::GameDriver;

constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGreen{0, 200, 0};

// --- the gap ----------------------------------------------------------------------------------

struct GapCase {
    const char* name;
    float boxBottom; // the line's upper edge is at 110
    int gap;
    friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }
};

class DistanceGapTest : public ::testing::TestWithParam<GapCase> {};

TEST_P(DistanceGapTest, TheGapIsTheDistanceToTheLineTruncated) {
    EXPECT_EQ(DistanceLevel::gapOf(GetParam().boxBottom, 110), GetParam().gap);
}

INSTANTIATE_TEST_SUITE_P(Cases, DistanceGapTest,
                         ::testing::Values(GapCase{"OnTheLine", 110, 0},
                                           GapCase{"LessThanAUnitInside", 109.1f, 0},
                                           GapCase{"LessThanAUnitAbove", 110.9f, 0},
                                           GapCase{"Above", 122.7f, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- each round -------------------------------------------------------------------------------

struct RoundCase {
    int round;
    int boxes;
    int fallMs;
    const char* limit;
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class DistanceRoundTest : public DistanceTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(DistanceRoundTest, BoxesFallOneAfterAnotherAndTheBotStopsEachJustAboveTheLine) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    EXPECT_TRUE(game.runUntil([&] { return game.played(c.round == 1 ? "321go.mp3" : "go.mp3"); }, 5));
    ASSERT_TRUE(game.runUntil([&] { return bot.fallingBox() != nullptr; }, 5));
    EXPECT_NE(game.findText(c.limit), nullptr);
    const float top = lineTop();
    int total = 0;
    for (int i = 0; i < c.boxes; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(bot.stopAbove(0));
        const eng::Node* box = bot.stoppedBox();
        const eng::Rect rect = GameDriver::screenRect(box);
        // The box falls straight down at one speed: its fall from just
        // above the top edge to a unit into the line takes the base time
        // give or take a quarter.
        const float run = (game.windowSize().height + 51) - (top + 57 - 1);
        const double seconds = run / bot.speedPerFrame() * GameDriver::kFrame;
        EXPECT_GE(seconds, 0.75 * c.fallMs / 1000 - 0.02);
        EXPECT_LE(seconds, 1.25 * c.fallMs / 1000 + 0.02);
        EXPECT_GE(rect.minX(), 169 - 57.0f);
        EXPECT_LE(rect.maxX(), game.windowSize().width - 110 + 57);
        // The gap on the box is the distance to the line, truncated.
        const int gap = DistanceBot::gapShownOn(box);
        EXPECT_EQ(gap, static_cast<int>(rect.minY() - top));
        EXPECT_GE(gap, 0);
        EXPECT_LE(gap, bot.speedPerFrame() + 1);
        total += gap;
        EXPECT_EQ(bot.shownTotal(), total);
    }
    ASSERT_TRUE(bot.waitForRoundWon(0));
    EXPECT_EQ(game.audio().effectCount("clik1.mp3"), c.boxes);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 0);
}

INSTANTIATE_TEST_SUITE_P(Rounds, DistanceRoundTest,
                         ::testing::Values(RoundCase{1, 5, 4000, " / 75 max"},
                                           RoundCase{2, 7, 2500, " / 120 max"},
                                           RoundCase{3, 11, 1000, " / 220 max"}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- the line ---------------------------------------------------------------------------------

// The frame before a box would come to rest a unit into the line, it may
// already be a little inside: stopped there, it counts 0 and the round goes on.
TEST_F(DistanceTest, ABoxStoppedLessThanAUnitIntoTheLineCountsNothing) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    const float top = lineTop();
    int inside = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(bot.stopAbove(-0.999f));
        const float bottom = GameDriver::screenRect(bot.stoppedBox()).minY();
        EXPECT_GT(bottom, top - 1);
        EXPECT_EQ(DistanceBot::gapShownOn(bot.stoppedBox()), static_cast<int>(bottom - top));
        if (bottom < top) {
            ++inside;
            EXPECT_EQ(DistanceBot::gapShownOn(bot.stoppedBox()), 0);
        }
    }
    EXPECT_GT(inside, 0) << "no box was stopped inside the line";
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 0);
    EXPECT_TRUE(bot.waitForRoundWon(0));
}

TEST_F(DistanceTest, ABoxReachingTheLineExplodesAndFailsTheRoundAtOnce) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.stopAbove(3));
    const int first = DistanceBot::gapShownOn(bot.stoppedBox());
    ASSERT_TRUE(game.runUntil([&] { return bot.fallingBox() != nullptr; }, 2));
    ASSERT_TRUE(game.runUntil([&] { return !game.findAllOfType<eng::ParticleEffect>().empty(); }, 8));
    const eng::ParticleEffect* burst = game.findAllOfType<eng::ParticleEffect>()[0];
    // At the box's lower edge, a unit into the line.
    EXPECT_FLOAT_EQ(burst->getPosition().y, lineTop() - 1);
    EXPECT_FLOAT_EQ(burst->getScale(), 2.0f);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    EXPECT_TRUE(bot.boxes().empty()) << "the box is gone";

    ASSERT_TRUE(test::waitForRoundFailed(game));
    // No box follows, and the total is what the first box gave.
    EXPECT_EQ(game.audio().effectCount("clik1.mp3"), 2);
    EXPECT_EQ(bot.shownTotal(), first);
}

// --- the limit on the total ---------------------------------------------------------------------

struct LimitCase {
    const char* name;
    int total; // round 1's limit is 75
    bool completes;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class DistanceLimitTest : public DistanceTest, public ::testing::WithParamInterface<LimitCase> {};

// Four boxes stopped about 15 units up, the fifth at what is left to the
// total; a try that cannot hit the total exactly ends above the limit and
// is restarted.
TEST_P(DistanceLimitTest, TheTotalMustStayBelowTheLimit) {
    const LimitCase& c = GetParam();
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    bool hit = false;
    for (int attempt = 0; attempt < 12 && !hit; ++attempt) {
        SCOPED_TRACE(attempt);
        int total = 0;
        for (int i = 0; i < 4; ++i)
            total += bot.stopWithGap(15);
        const int last = bot.stopWithGap(c.total - total);
        ASSERT_GE(last, 0);
        hit = total + last == c.total;
        EXPECT_EQ(bot.shownTotal(), total + last);
        if (!hit) {
            ASSERT_TRUE(test::waitForRoundFailed(game));
            ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
        }
    }
    ASSERT_TRUE(hit);
    const eng::Node* total = game.findText(std::to_string(c.total));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getColor(), c.completes ? kGreen : kRed);
    if (c.completes) {
        EXPECT_TRUE(bot.waitForRoundWon(0));
    } else {
        EXPECT_TRUE(test::waitForRoundFailed(game));
        EXPECT_EQ(bot.roundsWon(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Totals, DistanceLimitTest,
                         ::testing::Values(LimitCase{"OneBelowTheLimitCompletes", 74, true},
                                           LimitCase{"TheLimitFails", 75, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- quick taps ---------------------------------------------------------------------------------

// Every tap stops the box then falling and the next starts at once from the
// top, even when the boxes stopped up there leave it no clear place.
TEST_F(DistanceTest, AFastRunOfTapsStopsEveryBoxAsItComes) {
    open(3);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return bot.fallingBox() != nullptr; }, 5));
    const eng::Size win = game.windowSize();
    for (int i = 1; i <= 11; ++i) {
        SCOPED_TRACE(i);
        game.tap({win.width / 2, win.height / 2});
        if (i < 11) {
            ASSERT_EQ(game.audio().effectCount("clik1.mp3"), i + 1);
            eng::Node* next = nullptr;
            ASSERT_TRUE(game.runUntil([&] { return (next = bot.fallingBox()) != nullptr; }, 1));
            EXPECT_GT(GameDriver::screenCentre(next).y, win.height);
        }
    }
    EXPECT_TRUE(test::waitForRoundFailed(game));
    EXPECT_GE(bot.shownTotal(), 220);
}

} // namespace
} // namespace distance
