// Level 20's own rules: the pattern and grid of each round and its timing,
// taps before the answer, where a wrong tap is marked, only the first tap
// counting, and replays of the same pattern.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "DisappearedFixture.h"
#include "Levels/DisappearedLevel.h"
#include "engine/TextLabel.h"
#include "engine/internal/TrueTypeFont.h"

namespace disappeared {
namespace {

using test::GameDriver;

constexpr double kFrame = GameDriver::kFrame;
constexpr double kGoLength = 24 * 0.033;

// The last line of the instructions has a typographic apostrophe; the
// panel's TrueType text must draw it as the font's own glyph.
TEST_F(DisappearedTest, TheInstructionsDrawTheirTypographicApostrophe) {
    open();
    ASSERT_TRUE(test::waitAtRest(game, menu().button(DropMenu::kPlayButton)));
    const auto* line =
        dynamic_cast<const eng::TextLabel*>(game.findText("Tap it\u2019s place on the screen."));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(GameDriver::isShown(line));
    ASSERT_NE(line->texture(), nullptr);
    const auto font = eng::TrueTypeFont::load(line->fontFile());
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->hasGlyph(U'\u2019'));
}

struct RoundCase {
    int round;
    int boxes;
    int columns, rows; // the pattern's part of the grid
    int size, gap;
    int left, top; // the grid's edges from the centre
    const char* grid;
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class DisappearedRoundTest : public DisappearedTest, public ::testing::WithParamInterface<RoundCase> {};

// Round 1 on a fresh record; rounds 2 and 3 by reopening a saved attempt,
// which shows that round's grid from its first demonstration.
TEST_P(DisappearedRoundTest, APatternOnTheRoundsGridAndOneGapToFind) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.watchPattern());
    EXPECT_EQ(gridImage(), c.grid);
    ASSERT_EQ(bot.pattern().size(), static_cast<size_t>(c.boxes));

    const eng::Vec2 centre(game.windowSize().width / 2, game.windowSize().height / 2);
    const float pitch = static_cast<float>(c.size + c.gap);
    std::set<std::pair<int, int>> cells;
    for (eng::Vec2 p : bot.pattern()) {
        const float col = (p.x - (centre.x + static_cast<float>(c.left + c.size / 2))) / pitch;
        const float row = ((centre.y + static_cast<float>(c.top - c.size / 2)) - p.y) / pitch;
        EXPECT_EQ(col, std::round(col));
        EXPECT_EQ(row, std::round(row));
        EXPECT_GE(col, 0);
        EXPECT_LT(col, c.columns);
        EXPECT_GE(row, 0);
        EXPECT_LT(row, c.rows) << "the grid's bottom row is never used";
        cells.emplace(static_cast<int>(col), static_cast<int>(row));
    }
    EXPECT_EQ(cells.size(), bot.pattern().size()) << "two boxes on one cell";
    for (eng::Node* b : bot.shownRedBoxes())
        EXPECT_EQ(GameDriver::screenRect(b).size.width, static_cast<float>(c.size)) << b->getScaleX();

    // 0.15 s apart; 2 s after the last they fade, the go sign plays and the
    // answer opens as the others start to come back.
    const std::vector<double> pops = effectTimes("red_dot.mp3");
    const size_t firstPop = pops.size() - static_cast<size_t>(c.boxes);
    for (size_t i = firstPop + 1; i < pops.size(); ++i)
        EXPECT_NEAR(pops[i] - pops[i - 1], 0.15, 1.5 * kFrame);
    ASSERT_TRUE(bot.waitForReturn());
    const std::vector<double> beeps = effectTimes("beep1.mp3");
    ASSERT_EQ(beeps.size(), 1u);
    EXPECT_NEAR(beeps[0] - pops[firstPop], 0.15 * (c.boxes - 1) + 2 + kGoLength + 1.0, 2 * kFrame);

    ASSERT_TRUE(bot.findGap());
    ASSERT_TRUE(bot.tapGap());
    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 2);
    EXPECT_EQ(wrongMark(), nullptr);
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, DisappearedRoundTest,
    ::testing::Values(RoundCase{1, 15, 8, 4, 114, 6, -477, 318, "8x5_114_background.png"},
                      RoundCase{2, 30, 11, 6, 82, 4, -471, 299, "11x7_82_background.png"},
                      RoundCase{3, 41, 13, 7, 70, 3, -473, 291, "13x8_70_background.png"}),
    [](const auto& info) { return "Round" + std::to_string(info.param.round); });

TEST_F(DisappearedTest, TapsBeforeTheAnswerOnlyLeaveAMark) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    const int heard = game.audio().effectCount("red_dot.mp3");
    ASSERT_TRUE(game.runUntil([&] { return game.audio().effectCount("red_dot.mp3") > heard + 3; }, 6));
    const int markers = shownTapMarkers();
    for (eng::Node* b : bot.shownRedBoxes())
        game.tapNode(b);
    game.tap({40, 40});
    EXPECT_GT(shownTapMarkers(), markers);
    ASSERT_TRUE(bot.watchPattern());
    // While the boxes are faded out, on the whole pattern.
    game.advance(0.6);
    for (eng::Vec2 p : bot.pattern())
        game.tap(p);
    EXPECT_FALSE(game.played("error.mp3"));
    EXPECT_FALSE(game.played("beep1.mp3"));
    EXPECT_EQ(wrongMark(), nullptr);

    ASSERT_TRUE(bot.waitForReturn());
    ASSERT_TRUE(bot.findGap());
    ASSERT_TRUE(bot.tapGap());
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

// Where a wrong tap is marked, in round 1: the grid's left edge is 91, its
// top 638, cells 114 with gaps of 6.
struct WrongTap {
    const char* name;
    // The tap, from the gap's centre when `fromGap`, else absolute.
    bool fromGap;
    eng::Vec2 tap;
    // The mark's centre; from the gap when `fromGap`.
    eng::Vec2 mark;
    friend void PrintTo(const WrongTap& c, std::ostream* os) { *os << c.name; }
};

class DisappearedWrongTapTest : public DisappearedTest, public ::testing::WithParamInterface<WrongTap> {};

TEST_P(DisappearedWrongTapTest, TheMarkSitsOnTheTappedCell) {
    const WrongTap& c = GetParam();
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(reachAnswer());
    const eng::Vec2 base = c.fromGap ? bot.gap() : eng::Vec2(0, 0);
    game.tap(base + c.tap);
    game.frames(2);
    EXPECT_TRUE(game.played("error.mp3"));
    game.advance(0.5);
    ASSERT_NE(wrongMark(), nullptr);
    EXPECT_EQ(GameDriver::screenCentre(wrongMark()), base + c.mark);
    EXPECT_EQ(wrongMark()->getOpacity(), 255);
    EXPECT_EQ(bot.greenBoxAt(bot.gap()), nullptr);
    EXPECT_TRUE(test::waitForRoundFailed(game));
}

INSTANTIATE_TEST_SUITE_P(Cases, DisappearedWrongTapTest,
                         ::testing::Values(
                             // Just past the missing box's right edge: its cell, but not the box.
                             WrongTap{"InTheGapBesideTheMissingBox", true, {59, 0}, {0, 0}},
                             WrongTap{"InTheGapBelowTheMissingBox", true, {-20, -59}, {0, 0}},
                             WrongTap{"LeftOfTheGrid", false, {60, 400}, {28, 461}},
                             WrongTap{"OnTheBottomRowThePatternNeverUses", false, {150, 110}, {148, 101}},
                             WrongTap{"AboveTheGrid", false, {150, 639.5f}, {148, 701}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisappearedTest, ATapOnABoxThatCameBackIsAMistakeOnItsCell) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(reachAnswer());
    eng::Node* other = bot.shownRedBoxes().front();
    const eng::Vec2 at = GameDriver::screenCentre(other);
    game.tap(at);
    game.advance(0.6);
    ASSERT_NE(wrongMark(), nullptr);
    EXPECT_EQ(GameDriver::screenCentre(wrongMark()), at);
    // Only the first tap counts: the missing box no longer answers.
    ASSERT_FALSE(bot.tapGap());
    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 1);
    ASSERT_TRUE(test::waitForRoundFailed(game));

    // The replay shows the same pattern with the same box missing.
    const std::vector<eng::Vec2> pattern = bot.pattern();
    const eng::Vec2 gap = bot.gap();
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(game.runUntil([&] { return wrongMark() == nullptr; }, 5));
    ASSERT_TRUE(reachAnswer());
    auto sorted = [](std::vector<eng::Vec2> v) {
        std::sort(v.begin(), v.end(),
                  [](eng::Vec2 a, eng::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        return v;
    };
    EXPECT_EQ(sorted(bot.pattern()), sorted(pattern));
    EXPECT_EQ(bot.gap(), gap);
    ASSERT_TRUE(bot.tapGap());
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

TEST_F(DisappearedTest, AfterTheMissingBoxIsFoundFurtherTapsAreNoMistake) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(reachAnswer());
    ASSERT_TRUE(bot.tapGap());
    game.tap(GameDriver::screenCentre(bot.shownRedBoxes().front()));
    game.tap({40, 40});
    game.advance(0.6);
    EXPECT_FALSE(game.played("error.mp3"));
    EXPECT_EQ(wrongMark(), nullptr);
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

// A round restarted from the pause menu while the answer was open starts
// over: taps during the replay's demonstration are not judged.
TEST_F(DisappearedTest, RestartFromThePauseMenuInTheAnswerClosesIt) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(reachAnswer());
    const eng::Vec2 gap = bot.gap();
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    const int heard = game.audio().effectCount("red_dot.mp3");
    ASSERT_TRUE(game.runUntil([&] { return game.audio().effectCount("red_dot.mp3") > heard + 2; }, 6));
    game.tap({40, 40});
    game.tap(gap);
    ASSERT_TRUE(reachAnswer());
    EXPECT_FALSE(game.played("error.mp3"));
    EXPECT_EQ(wrongMark(), nullptr);
    EXPECT_EQ(bot.gap(), gap);
    ASSERT_TRUE(bot.tapGap());
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

} // namespace
} // namespace disappeared

namespace disappeared {

// The pause triangle's touch margin reaches below its picture, over the top
// of the top-centre box of round 3's grid: a tap there is the box's.
TEST_F(DisappearedTest, ATapOnTheTopOfTheTopBoxUnderTheTrianglesMarginIsAnAnswer) {
    open(3);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(reachAnswer());
    game.clearLog();
    game.tap({550, 600});
    game.advance(0.1);
    EXPECT_FALSE(game.logged("Pause DisappearedLevel"));
    EXPECT_TRUE(game.played("error.mp3") || game.logged("Block pressed.")) << "the tap was not judged";
}

} // namespace disappeared
