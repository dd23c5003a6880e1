// Level 7's own rules: the zone of each round and the square's bounce, the
// ready tap and the fade, the judgement of the catch, taps outside the tap
// window, and pausing while the square is hidden.
#include <cmath>
#include <string>
#include <vector>

#include "CatchSquareFixture.h"
#include "Levels/CatchSquareLevel.h"

namespace catchsquare {
namespace {

using test::GameDriver;

constexpr float kHalf = 51;
constexpr float kWallTurn = 470 - kHalf;

// --- the judgement ---------------------------------------------------------------------------

struct InsideCase {
    const char* name;
    float left; // the square's left edge; the zone spans 400 .. 600
    bool inside;
    friend void PrintTo(const InsideCase& c, std::ostream* os) { *os << c.name; }
};

class CatchSquareInsideTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(CatchSquareInsideTest, OnlyWhollyInsideTheZoneCounts) {
    const InsideCase& c = GetParam();
    EXPECT_EQ(CatchSquareLevel::whollyInside(c.left, c.left + 2 * kHalf, 400, 600), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, CatchSquareInsideTest,
                         ::testing::Values(InsideCase{"Middle", 449, true},
                                           InsideCase{"HairInsideLeft", 400.5f, true},
                                           InsideCase{"HairInsideRight", 497.5f, true},
                                           InsideCase{"TouchingTheLeftEdge", 400, false},
                                           InsideCase{"TouchingTheRightEdge", 498, false},
                                           InsideCase{"PartlyOut", 350, false},
                                           InsideCase{"WhollyOut", 700, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the zone and the bounce of each round ------------------------------------------------------

struct RoundCase {
    int round;
    float gap; // visible between the fronts
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class CatchSquareRoundTest : public CatchSquareTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(CatchSquareRoundTest, TheFrontsOpenOnTheZoneAndTheSquareBouncesAtOneSpeed) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return game.played("robot.mp3"); }, 6));
    const double opening = game.now();
    ASSERT_TRUE(bot.learn());
    const float cx = game.windowSize().width / 2;
    EXPECT_NEAR(bot.gapRight() - bot.gapLeft(), c.gap, 0.01f);
    EXPECT_NEAR(bot.zoneCentre(), cx, 0.01f);
    // The square turns where its edge meets the middle of a wall, 419 units
    // a second every way.
    EXPECT_NEAR(GameDriver::screenCentre(bot.square()).y, game.windowSize().height / 2 + 159, 0.01f);
    EXPECT_NEAR(bot.speed() * 60, 419, 0.1f);
    // "tap when ready" came with the first knock, 2 s after the fronts began to open.
    EXPECT_EQ(sounds("box_collide.mp3"), 2);
    std::vector<double> knocks;
    for (const eng::SoundEvent& e : game.audio().events())
        if (e.what == "effect" && e.file == "box_collide.mp3")
            knocks.push_back(e.time);
    ASSERT_EQ(knocks.size(), 2u);
    EXPECT_NEAR(knocks[0] - opening, 2.0, 2 * GameDriver::kFrame);
    EXPECT_NEAR(knocks[1] - knocks[0], 2.0, 2 * GameDriver::kFrame);
    ASSERT_TRUE(bot.catchIt());
}

INSTANTIATE_TEST_SUITE_P(Rounds, CatchSquareRoundTest,
                         ::testing::Values(RoundCase{1, 272}, RoundCase{2, 170}, RoundCase{3, 119}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- ready and the fade -----------------------------------------------------------------------------

TEST_F(CatchSquareTest, WithoutTheReadyTapTheSquareBouncesOnAndFadesOnlyAtTheKnockAfterIt) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.learn());
    // Ten seconds more: five more knocks, always in sight, no countdown.
    const int knocks = sounds("box_collide.mp3");
    game.advance(10);
    EXPECT_EQ(sounds("box_collide.mp3"), knocks + 5);
    ASSERT_NE(bot.square(), nullptr);
    EXPECT_EQ(bot.square()->getOpacity(), 255);
    EXPECT_FALSE(game.played("321go.mp3"));

    game.advance(0.5); // mid-crossing
    tapField();
    EXPECT_TRUE(game.played("game_menu_tap.mp3"));
    EXPECT_FALSE(bot.readyShown());
    ASSERT_TRUE(game.runUntil(
        [&] {
            EXPECT_NE(bot.square(), nullptr);
            return sounds("box_collide.mp3") > knocks + 5;
        },
        2));
    // The countdown starts with the knock, and the square fades in 0.3 s.
    game.advance(0.15);
    EXPECT_TRUE(game.played("321go.mp3"));
    ASSERT_NE(bot.square(), nullptr);
    EXPECT_LT(bot.square()->getOpacity(), 255);
    game.advance(0.2);
    EXPECT_EQ(bot.square(), nullptr);
    // Unseen it goes on: the walls still knock.
    const int unseen = sounds("box_collide.mp3");
    game.advance(2.05);
    EXPECT_EQ(sounds("box_collide.mp3"), unseen + 1);
}

// --- taps outside and inside the tap window -----------------------------------------------------------

TEST_F(CatchSquareTest, TapsBeforeTheTapWindowOpensDoNothing) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(readyAndFaded());
    const int taps = sounds("game_menu_tap.mp3");
    // Early in the countdown the window is still shut.
    for (int i = 0; i < 3; ++i) {
        tapField();
        game.advance(0.2);
    }
    EXPECT_EQ(bot.square(), nullptr);
    EXPECT_FALSE(game.played("beep1.mp3"));
    EXPECT_FALSE(game.played("error.mp3"));
    EXPECT_EQ(sounds("game_menu_tap.mp3"), taps);
}

// The window opens half a second before the countdown ends: a tap in that
// half second still ends the round, once the countdown is over.
TEST_F(CatchSquareTest, ATapJustBeforeTheCountdownEndsCountsWhenItEnds) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(readyAndFaded());
    const double countdown = [&] {
        double at = -1;
        for (const eng::SoundEvent& e : game.audio().events())
            if (e.what == "effect" && e.file == "321go.mp3")
                at = e.time;
        return at;
    }();
    // At the far wall, 2 s after the fade began; the countdown runs 2.046 s.
    const int knocks = sounds("box_collide.mp3");
    ASSERT_TRUE(game.runUntil([&] { return sounds("box_collide.mp3") > knocks; }, 3));
    ASSERT_LT(game.now(), countdown + 2.046 - 2 * GameDriver::kFrame);
    tapField();
    // It shows at once where it really is: at the wall, missed.
    ASSERT_NE(bot.square(), nullptr);
    EXPECT_NEAR(std::fabs(GameDriver::screenCentre(bot.square()).x - game.windowSize().width / 2), kWallTurn,
                0.01f);
    EXPECT_EQ(bot.square()->getColor(), CatchSquareLevel::kMissGrey);
    EXPECT_TRUE(game.played("error.mp3"));
    EXPECT_TRUE(test::waitForRoundFailed(game));
}

TEST_F(CatchSquareTest, ACatchShowsTheSquareWhereItReallyIsInsideTheZone) {
    open(3);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.learn());
    const float left = bot.gapLeft() - 17, right = bot.gapRight() + 17;
    const int perfect = sounds("perfect.mp3");
    ASSERT_TRUE(bot.catchIt());
    eng::Node* s = bot.square();
    ASSERT_NE(s, nullptr);
    const eng::Rect at = GameDriver::screenRect(s);
    EXPECT_GT(at.minX(), left);
    EXPECT_LT(at.maxX(), right);
    EXPECT_EQ(s->getColor(), CatchSquareLevel::kRed);
    EXPECT_TRUE(game.played("beep1.mp3"));
    // It stands still; the round is won.
    game.advance(1);
    EXPECT_EQ(GameDriver::screenRect(s), at);
    EXPECT_TRUE(game.runUntil([&] { return sounds("perfect.mp3") > perfect; }, 3));
}

// --- the pause --------------------------------------------------------------------------------------------

struct PauseCase {
    const char* name;
    // 0: the square in sight; 1: faded in the countdown; 2: the tap window open.
    int stage;
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

class CatchSquarePauseTest : public CatchSquareTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(CatchSquarePauseTest, ThePauseHidesTheSquareAndTheResumeShowsOnlyASquareThatWasInSight) {
    const int stage = GetParam().stage;
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    if (stage == 0) {
        ASSERT_TRUE(bot.learn());
    } else {
        ASSERT_TRUE(readyAndFaded());
        game.advance(stage == 1 ? 0.3 : 2.5);
    }
    ASSERT_TRUE(test::pullPanelDown(game));
    EXPECT_TRUE(game.logged("CatchSquareLevel::pauseLevel"));
    EXPECT_EQ(bot.square(), nullptr);
    // Where it really is (the player does not see it), standing still.
    const eng::Node* real = game.findByTag(CatchSquareLevel::kSquareTag);
    const eng::Vec2 frozen = real->getPosition();
    const int knocks = sounds("box_collide.mp3");
    game.advance(3);
    EXPECT_EQ(sounds("box_collide.mp3"), knocks);
    EXPECT_EQ(real->getPosition(), frozen);

    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return game.logged("CatchSquareLevel::resumeLevel"); }, 3));
    game.frames(1);
    EXPECT_EQ(bot.square() != nullptr, stage == 0);
    EXPECT_NE(real->getPosition(), frozen);
    if (stage == 0) {
        ASSERT_TRUE(bot.catchIt());
    } else {
        // Still unseen until a tap counts; one in the middle of the zone wins.
        const float cx = game.windowSize().width / 2;
        ASSERT_TRUE(game.runUntil(
            [&] {
                EXPECT_EQ(bot.square(), nullptr);
                return game.played("perfect.mp3") ||
                       (std::fabs(real->getPosition().x - cx) < 4 && (tapField(), game.played("beep1.mp3")));
            },
            8));
    }
    EXPECT_FALSE(game.played("error.mp3"));
}

INSTANTIATE_TEST_SUITE_P(Stages, CatchSquarePauseTest,
                         ::testing::Values(PauseCase{"SquareInSight", 0}, PauseCase{"FadedInTheCountdown", 1},
                                           PauseCase{"TapWindowOpen", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Restart from the pause menu comes without a resume: the new round must
// still take the ready tap.
TEST_F(CatchSquareTest, RestartFromThePauseMenuTakesTheReadyTapAgain) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.learn());
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.learn());
    const int taps = sounds("game_menu_tap.mp3");
    tapField();
    EXPECT_FALSE(bot.readyShown());
    EXPECT_EQ(sounds("game_menu_tap.mp3"), taps + 1);
    ASSERT_TRUE(game.runUntil([&] { return bot.square() == nullptr; }, 4));
}

} // namespace
} // namespace catchsquare
