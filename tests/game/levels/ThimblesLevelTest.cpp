// Level 2's own rules: the moves of each round (rings, exchanges with the
// centre, every move ending on a cell), what taps do before and after the
// answer opens, the targets of replays, and pausing and restarting the
// shuffle.
#include <map>
#include <set>
#include <utility>

#include "Levels/ThimblesLevel.h"
#include "ThimblesFixture.h"

namespace thimbles {
namespace {

using test::GameDriver;
using Cell = ThimblesLevel::Cell;

constexpr double kFrame = GameDriver::kFrame;

// --- the moves of the three-box round ------------------------------------------------------------

struct RingMove {
    const char* name;
    int action;
    // Where the boxes on places 1, 2 and 3 end up (1-based places).
    int to[3];
    friend void PrintTo(const RingMove& c, std::ostream* os) { *os << c.name; }
};

class ThimblesRingMoveTest : public ::testing::TestWithParam<RingMove> {};

// The three places are bottom left, top middle and bottom right; every walk
// lands on a place, a swap leaves the third box where it is, and a box keeps
// one speed along both legs of its walk.
TEST_P(ThimblesRingMoveTest, BoxesLandOnTheRingAtOneSpeed) {
    const RingMove& c = GetParam();
    const Cell ring[3] = {{2, 1}, {4, 4}, {6, 1}};
    for (int place = 0; place < 3; ++place) {
        SCOPED_TRACE(place + 1);
        const ThimblesLevel::Path path = ThimblesLevel::pathFor(c.action, ring[place], 1);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back().to, ring[c.to[place] - 1]);
        EXPECT_EQ(ThimblesLevel::pointNumberForCell(path.back().to, 1), c.to[place]);
        Cell from = ring[place];
        float shares = 0;
        std::vector<float> speeds;
        for (const ThimblesLevel::Leg& leg : path) {
            // Legs run along the grid lines.
            EXPECT_TRUE(leg.to.x == from.x || leg.to.y == from.y);
            const int cells = std::abs(leg.to.x - from.x) + std::abs(leg.to.y - from.y);
            if (cells > 0)
                speeds.push_back(static_cast<float>(cells) / leg.share);
            shares += leg.share;
            from = leg.to;
        }
        EXPECT_FLOAT_EQ(shares, 1.0f);
        for (float s : speeds)
            EXPECT_FLOAT_EQ(s, speeds.front());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Round1, ThimblesRingMoveTest,
    ::testing::Values(RingMove{"AllClockwise", ThimblesLevel::moveAllClockwise, {2, 3, 1}},
                      RingMove{"AllAnticlockwise", ThimblesLevel::moveAllAnticlockwise, {3, 1, 2}},
                      RingMove{"OneTwoClockwise", ThimblesLevel::move12Clockwise, {2, 1, 3}},
                      RingMove{"OneTwoAnticlockwise", ThimblesLevel::move12Anticlockwise, {2, 1, 3}},
                      RingMove{"TwoThreeClockwise", ThimblesLevel::move23Clockwise, {1, 3, 2}},
                      RingMove{"TwoThreeAnticlockwise", ThimblesLevel::move23Anticlockwise, {1, 3, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the shuffle of each round, watched frame by frame ----------------------------------------------

struct RoundCase {
    int round;
    int boxes;
    int exchanges;  // steps that swap a ring box with the centre box
    double shuffle; // steps × step time
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class ThimblesRoundTest : public ThimblesTest, public ::testing::WithParamInterface<RoundCase> {};

// Round 1 on a fresh record; rounds 2 and 3 by reopening a saved attempt.
TEST_P(ThimblesRoundTest, EveryStepEndsWithTheBoxesOnDistinctCells) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.watchFlash());
    VVTouchableSprite* target = hiddenUnderFlash();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return lastMusicStart() >= 0; }, 6));
    const double musicAt = lastMusicStart();
    ASSERT_EQ(roundBoxes().size(), static_cast<size_t>(c.boxes));

    // A frame in which every box stands exactly on a cell ends a step.
    std::vector<std::map<VVTouchableSprite*, eng::Vec2>> rests;
    int exchanges = 0;
    VVTouchableSprite* inCentre = nullptr;
    auto look = [&] {
        std::map<VVTouchableSprite*, eng::Vec2> now;
        for (VVTouchableSprite* b : roundBoxes()) {
            const eng::Vec2 p = GameDriver::screenCentre(b);
            if (!exactlyOnCell(p))
                return;
            now[b] = cellOf(p);
        }
        if (!rests.empty() && rests.back() == now)
            return;
        std::set<std::pair<float, float>> cells;
        for (const auto& [b, cell] : now) {
            cells.emplace(cell.x, cell.y);
            if (cell == eng::Vec2(4, 3) && b != inCentre) {
                exchanges += inCentre ? 1 : 0;
                inCentre = b;
            }
        }
        EXPECT_EQ(cells.size(), now.size()) << "two boxes on one cell after step " << rests.size();
        rests.push_back(std::move(now));
    };
    ASSERT_TRUE(game.runUntil(
        [&] {
            look();
            return game.played("go.mp3");
        },
        15));
    const double goAt = game.now();
    // The three-box round has no centre box; its walks only pass the centre.
    if (c.round > 1) {
        EXPECT_EQ(exchanges, c.exchanges);
    }
    // No step waits longer than a frame for the one before.
    EXPECT_GE(goAt - musicAt, c.shuffle - kFrame);
    EXPECT_LE(goAt - musicAt, c.shuffle + static_cast<double>(rests.size()) * kFrame);
    EXPECT_EQ(game.audio().effectCount("tick1.mp3"), 5);
    for (VVTouchableSprite* b : roundBoxes())
        EXPECT_TRUE(exactlyOnCell(GameDriver::screenCentre(b)));
    EXPECT_EQ(game.audio().currentMusic(), "") << "the shuffle's music stops with it";

    // Only round 1 explains itself.
    const eng::Node* hint = game.findText("WHERE'S GREEN BOX NOW?");
    game.advance(0.5);
    EXPECT_EQ(hint && GameDriver::isShown(hint), c.round == 1);

    // The box is judged by what it is, wherever it went.
    game.tapNode(target);
    game.frames(2);
    EXPECT_TRUE(game.played("beep1.mp3"));
    EXPECT_FALSE(target->Node::isVisible());
    ASSERT_NE(bot.glow(), nullptr);
    EXPECT_EQ(GameDriver::screenCentre(bot.glow()), GameDriver::screenCentre(target));
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

INSTANTIATE_TEST_SUITE_P(Rounds, ThimblesRoundTest,
                         ::testing::Values(RoundCase{1, 3, 0, 18 * 0.25}, RoundCase{2, 5, 10, 25 * 0.2},
                                           RoundCase{3, 9, 46, 51 * 0.17}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- taps -----------------------------------------------------------------------------------------------

TEST_F(ThimblesTest, TapsBeforeTheAnswerOnlyLeaveAMark) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return roundBoxes().size() == 3; }, 5));
    // During the announcement...
    const int markers = shownTapMarkers();
    game.tap(GameDriver::screenCentre(roundBoxes()[0]));
    EXPECT_EQ(shownTapMarkers(), markers + 1);
    ASSERT_TRUE(bot.watchFlash());
    VVTouchableSprite* target = hiddenUnderFlash();
    ASSERT_NE(target, nullptr);
    // ...on the flash and the other boxes while it blinks...
    game.tap(bot.flashAt());
    for (VVTouchableSprite* b : roundBoxes())
        if (b != target)
            game.tapNode(b);
    // ...and on boxes that are being shuffled.
    ASSERT_TRUE(game.runUntil([&] { return lastMusicStart() >= 0; }, 6));
    for (int i = 0; i < 6; ++i) {
        game.advance(0.5);
        game.tapNode(target);
    }
    EXPECT_FALSE(game.played("beep1.mp3"));
    EXPECT_FALSE(game.played("error.mp3"));
    for (VVTouchableSprite* b : roundBoxes())
        EXPECT_EQ(b->getColor(), ThimblesLevel::kRed);

    // The answer is still open for the first tap.
    ASSERT_TRUE(game.runUntil([&] { return game.played("go.mp3"); }, 6));
    game.tapNode(target);
    game.frames(2);
    EXPECT_TRUE(game.played("beep1.mp3"));
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

// Holding a finger on the flashed box while the boxes are shuffled, and
// lifting it once the answer opens, does not answer for it.
TEST_F(ThimblesTest, AFingerHeldThroughTheShuffleIsNoAnswer) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.watchFlash());
    VVTouchableSprite* target = hiddenUnderFlash();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(game.runUntil([&] { return target->Node::isVisible() && bot.glow() == nullptr; }, 4));
    const eng::Vec2 at = GameDriver::screenCentre(target);
    game.press(at);
    ASSERT_TRUE(game.runUntil([&] { return game.played("go.mp3"); }, 12));
    game.advance(0.2);
    game.release(at);
    game.advance(0.5);
    EXPECT_FALSE(game.played("beep1.mp3"));
    EXPECT_FALSE(game.played("error.mp3"));

    // A real tap on it still answers.
    game.tapNode(target);
    game.frames(2);
    EXPECT_TRUE(game.played("beep1.mp3"));
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

struct SecondTap {
    const char* name;
    bool firstRight;
    friend void PrintTo(const SecondTap& c, std::ostream* os) { *os << c.name; }
};

class ThimblesSecondTapTest : public ThimblesTest, public ::testing::WithParamInterface<SecondTap> {};

TEST_P(ThimblesSecondTapTest, OnlyTheFirstTapCounts) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.watchFlash());
    VVTouchableSprite* target = hiddenUnderFlash();
    ASSERT_TRUE(game.runUntil([&] { return game.played("go.mp3"); }, 12));
    VVTouchableSprite* other = nullptr;
    for (VVTouchableSprite* b : roundBoxes())
        if (b != target)
            other = b;
    ASSERT_NE(other, nullptr);
    const eng::Vec2 targetAt = GameDriver::screenCentre(target);
    game.tapNode(GetParam().firstRight ? target : other);
    game.frames(2);
    game.tap(GetParam().firstRight ? GameDriver::screenCentre(other) : targetAt);
    game.advance(1);

    if (GetParam().firstRight) {
        EXPECT_FALSE(game.played("error.mp3"));
        EXPECT_EQ(other->getColor(), ThimblesLevel::kRed);
        EXPECT_TRUE(bot.waitForRoundWon(0, 4));
    } else {
        EXPECT_FALSE(game.played("beep1.mp3"));
        EXPECT_TRUE(target->Node::isVisible()) << "the found box would hide under the glow";
        EXPECT_EQ(other->getColor(), ThimblesLevel::kWrongGrey);
        EXPECT_TRUE(test::waitForRoundFailed(game));
        EXPECT_EQ(bot.roundsWon(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, ThimblesSecondTapTest,
                         ::testing::Values(SecondTap{"RightThenWrong", true},
                                           SecondTap{"WrongThenRight", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The boxes stand on their starting cells while the target flashes, so the
// flash's cell names the box: box 1 starts on (3, 2).
TEST_F(ThimblesTest, AReplayNeverFlashesTheBoxOfTheFailedAttempt) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    std::vector<eng::Vec2> flashes;
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(bot.watchFlash());
        flashes.push_back(cellOf(bot.flashAt()));
        ASSERT_TRUE(bot.followShuffle());
        ASSERT_TRUE(bot.tapOther());
        ASSERT_TRUE(test::waitForRoundFailed(game));
        ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    }
    EXPECT_NE(flashes[0], eng::Vec2(3, 2)) << "the first target is never box 1";
    for (size_t i = 1; i < flashes.size(); ++i)
        EXPECT_NE(flashes[i], flashes[i - 1]) << "attempt " << i;
    ASSERT_TRUE(bot.playRound());
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

// --- pause and restart -----------------------------------------------------------------------------------

TEST_F(ThimblesTest, PausingMidStepFreezesTheBoxesAndTheShuffleGoesOnAfter) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.watchFlash());
    ASSERT_TRUE(game.runUntil([&] { return lastMusicStart() >= 0; }, 6));
    const double musicAt = lastMusicStart();
    // Into the second step, a little past its start.
    bot.followFor(0.33);
    game.tapNode(menu().triangle());
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Pause ThimblesLevel"); }, 1));
    const double pausedAt = game.now();
    std::vector<eng::Vec2> frozen;
    bool midStep = false;
    for (VVTouchableSprite* b : roundBoxes()) {
        frozen.push_back(GameDriver::screenCentre(b));
        midStep = midStep || !exactlyOnCell(frozen.back());
    }
    EXPECT_TRUE(midStep) << "the pause should catch boxes between cells";
    EXPECT_TRUE(game.audio().musicPaused());
    game.advance(3);
    std::vector<eng::Vec2> still;
    for (VVTouchableSprite* b : roundBoxes())
        still.push_back(GameDriver::screenCentre(b));
    EXPECT_EQ(still, frozen);

    // The tap catcher below the panel resumes the round.
    game.tap({game.windowSize().width / 2, 40});
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Resume ThimblesLevel"); }, 3));
    const double pause = game.now() - pausedAt;
    EXPECT_FALSE(game.audio().musicPaused());
    ASSERT_TRUE(bot.followShuffle());
    EXPECT_NEAR(game.now() - musicAt - pause, 18 * 0.25, 20 * kFrame);
    ASSERT_TRUE(bot.tapTarget());
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
}

TEST_F(ThimblesTest, RestartMidShuffleBeginsAgainFromTheStartingCells) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.watchFlash());
    const eng::Vec2 firstFlash = bot.flashAt();
    ASSERT_TRUE(game.runUntil([&] { return lastMusicStart() >= 0; }, 6));
    bot.followFor(1.1);
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    // The round word plays; then the boxes stand on their starting cells.
    ASSERT_TRUE(game.runUntil(
        [&] {
            const auto boxes = roundBoxes();
            if (boxes.size() != 3)
                return false;
            std::set<std::pair<float, float>> cells;
            for (VVTouchableSprite* b : boxes)
                cells.emplace(cellOf(GameDriver::screenCentre(b)).x, cellOf(GameDriver::screenCentre(b)).y);
            return cells == std::set<std::pair<float, float>>{{3, 2}, {4, 3}, {5, 2}};
        },
        6));
    EXPECT_EQ(game.audio().currentMusic(), "") << "the cut shuffle's music stopped";
    ASSERT_TRUE(bot.watchFlash());
    EXPECT_NE(bot.flashAt(), firstFlash) << "a replay has a new target";
    ASSERT_TRUE(bot.followShuffle());
    EXPECT_EQ(musicStarts(), 2);
    ASSERT_TRUE(bot.tapTarget());
    EXPECT_TRUE(bot.waitForRoundWon(0, 4));
    EXPECT_FALSE(game.logged("Resume ThimblesLevel"));
}

} // namespace
} // namespace thimbles
