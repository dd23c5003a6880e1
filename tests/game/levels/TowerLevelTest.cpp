// Level 9's own rules: which blocks stay, the base and the first row of each
// round, a whole miss, a block past the edge, the tower stepping down and
// shedding its low rows, a drop while it still steps, the countdown under
// the pause menu, and what lights up when the clock runs out.
#include <algorithm>
#include <cmath>
#include <vector>

#include "TowerFixture.h"

namespace tower {
namespace {

using test::GameDriver;

constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGreen{0, 200, 0};
constexpr eng::Color3 kGrey{160, 160, 160};

// --- which blocks stay ------------------------------------------------------------------------

struct StayCase {
    const char* name;
    float left, right; // the row beneath spans 400 .. 646
    bool stays;
    friend void PrintTo(const StayCase& c, std::ostream* os) { *os << c.name; }
};

class TowerStayTest : public ::testing::TestWithParam<StayCase> {};

TEST_P(TowerStayTest, ABlockStaysWhenItTouchesTheRowBeneathByAnyAmount) {
    const StayCase& c = GetParam();
    EXPECT_EQ(TowerLevel::blockStays({c.left, c.right}, {400, 646}), c.stays);
}

INSTANTIATE_TEST_SUITE_P(Cases, TowerStayTest,
                         ::testing::Values(StayCase{"Above", 441, 523, true},
                                           StayCase{"OneUnitOverTheLeftEdge", 319, 401, true},
                                           StayCase{"TouchingTheLeftEdge", 318, 400, true},
                                           StayCase{"JustShortOnTheLeft", 317.9f, 399.9f, false},
                                           StayCase{"OneUnitOverTheRightEdge", 645, 727, true},
                                           StayCase{"TouchingTheRightEdge", 646, 728, true},
                                           StayCase{"JustPastOnTheRight", 646.1f, 728.1f, false},
                                           StayCase{"FarOff", 900, 982, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- each round's base and first row ------------------------------------------------------------

struct RoundCase {
    int round;
    int blocks;
    int sweepMs;
    const char* target;
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class TowerRoundTest : public TowerTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(TowerRoundTest, TheBaseLiesNearTheCentreAndTheRowSweepsEdgeToEdge) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForSweep());
    const eng::Size win = game.windowSize();

    // The base is as wide as the first row, up to a quarter of its image
    // (410 units) either side of the centre.
    const eng::Rect base = GameDriver::screenRect(bot.basePlatform());
    EXPECT_FLOAT_EQ(base.size.width, c.blocks * kBlock);
    EXPECT_FLOAT_EQ(base.midY(), TowerLevel::kBaseY);
    EXPECT_LE(std::fabs(base.midX() - win.width / 2), 410 / 4.0f);
    EXPECT_NE(game.findText(c.target), nullptr);

    const eng::Rect row = bot.topRowRect();
    EXPECT_FLOAT_EQ(row.size.width, c.blocks * kBlock);
    EXPECT_FLOAT_EQ(row.midY(), win.height - 125);

    // Two sweeps: from edge to edge, each taking the base time give or take a quarter.
    float lastX = row.midX(), lastV = 0, minX = row.minX(), maxX = row.maxX();
    std::vector<double> turns;
    ASSERT_TRUE(game.runUntil(
        [&] {
            const eng::Rect r = bot.topRowRect();
            minX = std::min(minX, r.minX());
            maxX = std::max(maxX, r.maxX());
            const float v = r.midX() - lastX;
            if (lastV != 0 && v != 0 && (v > 0) != (lastV > 0))
                turns.push_back(game.now());
            lastX = r.midX();
            if (v != 0)
                lastV = v;
            return turns.size() == 3;
        },
        10));
    const float step = bot.speedPerFrame() > 0 ? bot.speedPerFrame() : 30;
    EXPECT_NEAR(minX, 0, step);
    EXPECT_NEAR(maxX, win.width, step);
    for (size_t i = 1; i < turns.size(); ++i) {
        EXPECT_GE(turns[i] - turns[i - 1], 0.75 * c.sweepMs / 1000 - 2 * GameDriver::kFrame);
        EXPECT_LE(turns[i] - turns[i - 1], 1.25 * c.sweepMs / 1000 + 2 * GameDriver::kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Rounds, TowerRoundTest,
                         ::testing::Values(RoundCase{1, 3, 1000, " / 40 min"},
                                           RoundCase{2, 4, 750, " / 100 min"},
                                           RoundCase{3, 5, 600, " / 120 min"}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- misses ------------------------------------------------------------------------------------------

TEST_F(TowerTest, ARowThatMissesWhollyCostsNothingButTime) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForSweep());
    const eng::Rect top = bot.towerTop();
    const size_t width = bot.topRowBlocks().size();
    const float wide = bot.topRowRect().size.width / 2 + top.size.width / 2 + 30;
    ASSERT_TRUE(bot.dropAt(top.midX() < game.windowSize().width / 2 ? wide : -wide));
    const double tapped = game.now();

    ASSERT_TRUE(bot.waitForSweep());
    // A row as wide as before comes half a second after the tap.
    EXPECT_NEAR(game.now() - tapped, 0.5, 4 * GameDriver::kFrame);
    EXPECT_EQ(bot.topRowBlocks().size(), width);
    EXPECT_EQ(bot.towerTop(), top);
    EXPECT_TRUE(bot.towerBlocks().empty());
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
    EXPECT_EQ(game.audio().effectCount("tick1.mp3"), 0);
    EXPECT_EQ(bot.shownScore(), 0);
}

TEST_F(TowerTest, ABlockPastTheEdgeFallsOffAndTheNextRowIsNarrowerByOne) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.waitForSweep());
    std::vector<eng::Node*> blocks = bot.topRowBlocks();
    const size_t width = blocks.size();
    ASSERT_EQ(width, 3u);
    eng::Node* outer = *std::max_element(blocks.begin(), blocks.end(), [](eng::Node* a, eng::Node* b) {
        return GameDriver::screenCentre(a).x < GameDriver::screenCentre(b).x;
    });
    // Half a block past the right edge: the outer block misses, the next overlaps by half.
    ASSERT_TRUE(bot.dropAt(kBlock * 1.5f));
    const float outerX = GameDriver::screenCentre(outer).x;

    game.advance(0.5);
    // Straight down and grey, off the bottom of the screen.
    EXPECT_EQ(outer->getColor(), kGrey);
    EXPECT_FLOAT_EQ(GameDriver::screenCentre(outer).x, outerX);
    EXPECT_LE(GameDriver::screenRect(outer).maxY(), 0.5f);
    EXPECT_GE(GameDriver::screenRect(outer).maxY(), -kBlock);
    EXPECT_EQ(game.audio().effectCount("tick1.mp3"), 1);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);

    ASSERT_TRUE(bot.waitForSweep());
    EXPECT_EQ(bot.topRowBlocks().size(), width - 1);
    EXPECT_EQ(towerBlocksAt(TowerLevel::kBaseY).size(), width - 1);
    EXPECT_EQ(bot.shownScore(), static_cast<int>(width - 1));
    // The narrower row is judged against the narrower top.
    ASSERT_TRUE(bot.dropAt(0));
    game.advance(0.55);
    EXPECT_EQ(towerBlocksAt(TowerLevel::kBaseY).size(), width - 1);
    EXPECT_EQ(bot.shownScore(), static_cast<int>(2 * (width - 1)));
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
}

// --- the tower ------------------------------------------------------------------------------------------

TEST_F(TowerTest, TheTowerStepsDownSoItsTopStaysAtOneHeightAndLowRowsLeaveAtTheNextTap) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    const size_t n = 3;
    for (int drop = 1; drop <= 5; ++drop) {
        SCOPED_TRACE(drop);
        ASSERT_TRUE(bot.waitForSweep());
        ASSERT_TRUE(bot.dropAt(0));
        // Right after the tap, the rows gone below the screen have left:
        // the base at the third tap, the first row at the fourth.
        EXPECT_EQ(nodesOf("whiteplatform_s.png"), drop < 3 ? 1u : 0u);
        EXPECT_EQ(nodesOf("whitebox_82x82_s.png"), n * static_cast<size_t>(std::min(drop, 3)));
        // Dropped (0.25 s) and stepped down (0.25 s).
        game.advance(0.5 + GameDriver::kFrame);
        EXPECT_NEAR(bot.towerTop().maxY(), kTowerTop, 0.01f);
        EXPECT_EQ(bot.shownScore(), static_cast<int>(n) * drop);
    }
}

// A row dropped the moment it comes, while the tower is still stepping down,
// lands where the top will stand, not where it was at the tap.
TEST_F(TowerTest, ARowDroppedWhileTheTowerStillStepsDownRestsOnItsTop) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    bool tapped = false;
    for (int attempt = 0; attempt < 20 && !tapped; ++attempt) {
        ASSERT_TRUE(bot.waitForSweep());
        ASSERT_TRUE(bot.dropAt(0));
        // The next row comes 0.25 s after the tap, while the tower steps
        // for another 0.25 s.
        ASSERT_TRUE(game.runUntil([&] { return bot.topRowBlocks().empty(); }, 1));
        ASSERT_TRUE(game.runUntil([&] { return !bot.topRowBlocks().empty(); }, 1));
        tapped = tapWhenOver(1, 0.2);
    }
    ASSERT_TRUE(tapped) << "no row came over the tower early enough";
    // Blocks that missed fall first; then the tower steps down.
    game.advance(0.75 + GameDriver::kFrame);
    const eng::Rect top = bot.towerTop();
    EXPECT_NEAR(top.maxY(), kTowerTop, 0.01f);
    const std::vector<eng::Node*> beneath = towerBlocksAt(TowerLevel::kBaseY - kBlock);
    ASSERT_FALSE(beneath.empty());
    EXPECT_NEAR(GameDriver::screenRect(beneath[0]).maxY(), top.minY(), 0.01f);
}

// --- pause
// ---------------------------------------------------------------------------------------------------

TEST_F(TowerTest, PausingDuringTheCountdownHoldsBackTheFirstRow) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return game.played("321go.mp3"); }, 6));
    ASSERT_TRUE(test::pullPanelDown(game));
    EXPECT_TRUE(game.logged("Pause TowerLevel"));
    game.advance(5);
    EXPECT_TRUE(bot.topRowBlocks().empty());

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kPlayButton));
    ASSERT_TRUE(bot.waitForSweep(6));
    EXPECT_TRUE(game.logged("Resume TowerLevel"));
    EXPECT_TRUE(bot.playRound());
}

// --- the end of the round
// -------------------------------------------------------------------------------------

TEST_F(TowerTest, WhenTheClockRunsOutTheRowsOnTheTowerLightUpGreenAndTheSweepStops) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    // The clock ticks aloud from five seconds left; stop stacking at two.
    const int ticks = timerTicks();
    ASSERT_TRUE(bot.stackUntil([&] { return timerTicks() == ticks + 4; }));
    ASSERT_TRUE(game.runUntil([&] { return bot.roundsWon() == 1; }, 3));
    const int score = bot.shownScore();
    EXPECT_GE(score, TowerLevel::timeRating[0][0]);

    const std::vector<eng::Node*> top = towerBlocksAt(TowerLevel::kBaseY);
    ASSERT_EQ(top.size(), 3u);
    for (eng::Node* b : top)
        EXPECT_EQ(b->getColor(), kGreen);
    for (eng::Node* b : towerBlocksAt(TowerLevel::kBaseY - kBlock))
        EXPECT_EQ(b->getColor(), kRed);
    const eng::Rect row = bot.topRowRect();
    game.advance(0.5);
    EXPECT_EQ(bot.topRowRect(), row);
    EXPECT_EQ(bot.shownScore(), score);
    game.tap({100, 100});
    game.advance(0.5);
    EXPECT_EQ(bot.shownScore(), score);
}

TEST_F(TowerTest, WhenTheClockRunsOutDuringADropTheRowBelowLightsUpAndTheDropDoesNotCount) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    const int ticks = timerTicks();
    ASSERT_TRUE(bot.stackUntil([&] { return timerTicks() == ticks + 5; }));
    // One second left: stack for half of it, then drop in its last quarter.
    const double lastTick = game.now();
    ASSERT_TRUE(bot.stackUntil([&] { return game.now() >= lastTick + 0.5; }));
    ASSERT_TRUE(game.runUntil([&] { return game.now() >= lastTick + 0.78; }, 1));
    const int score = bot.shownScore();
    ASSERT_TRUE(tapWhenOver(1, lastTick + 0.97 - game.now())) << "no row came over the tower in time";
    ASSERT_TRUE(game.runUntil([&] { return bot.roundsWon() == 1; }, 3));

    const std::vector<eng::Node*> resting = towerBlocksAt(TowerLevel::kBaseY);
    ASSERT_FALSE(resting.empty());
    for (eng::Node* b : resting)
        EXPECT_EQ(b->getColor(), kGreen);
    // The dropped row stopped in the air, still red, and never counted.
    std::vector<eng::Node*> falling;
    for (eng::Node* b : game.findAll([](eng::Node* n) {
             auto* s = dynamic_cast<eng::Sprite*>(n);
             return s && s->frame() && s->frame()->name == "whitebox_82x82_s.png" && GameDriver::isShown(s);
         }))
        if (GameDriver::screenRect(b).minY() > kTowerTop + 1 && GameDriver::screenCentre(b).y < 400)
            falling.push_back(b);
    ASSERT_FALSE(falling.empty());
    const float y = GameDriver::screenCentre(falling[0]).y;
    for (eng::Node* b : falling)
        EXPECT_EQ(b->getColor(), kRed);
    game.advance(0.5);
    EXPECT_EQ(GameDriver::screenCentre(falling[0]).y, y);
    EXPECT_EQ(bot.shownScore(), score);
}

} // namespace
} // namespace tower
