// Level 18's own rules: the window and the box's lap in each round, the tap
// judged on the box wholly in the window, the quiet first second, the tick
// that falls silent opposite the window, and the pause menu.
#include <cmath>
#include <set>
#include <utility>

#include "HostCalls.h"
#include "Levels/PushBoxLevel.h"
#include "PushBoxFixture.h"
#include "support/bots/ScreenEyes.h"

namespace pushbox {
namespace {

using test::GameDriver;

constexpr double kResultAnimation = 8;
constexpr eng::Color3 kRed{255, 0, 0};

// --- the judgement ----------------------------------------------------------------------

struct WindowCase {
    const char* name;
    int x, y; // the box from the centre; the window spans -161 .. 161
    bool inside;
    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

class PushBoxWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PushBoxWindowTest, BoxMustBeWhollyInsideOnTheTopSide) {
    const WindowCase& c = GetParam();
    EXPECT_EQ(PushBoxLevel::boxInWindow(c.x, c.y, -161, 161), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Cases, PushBoxWindowTest,
                         ::testing::Values(WindowCase{"Middle", 0, 212, true},
                                           WindowCase{"OnTheLeftEdge", -110, 212, true},
                                           WindowCase{"OnTheRightEdge", 110, 212, true},
                                           WindowCase{"OverTheLeftEdge", -111, 212, false},
                                           WindowCase{"OverTheRightEdge", 111, 212, false},
                                           WindowCase{"BelowTheWindowOnTheBottomSide", 0, -212, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the window and the lap of each round ---------------------------------------------------------

struct RoundCase {
    int round;
    float windowWidth;
    int placesInside; // of the 24 on the lap
    int baseMs;       // of nine jumps
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class PushBoxRoundTest : public PushBoxTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(PushBoxRoundTest, BoxLapsTheRectangleWithItsTrailsAndFitsTheWindowSoOften) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForJumps());
    const eng::Vec2 centre(game.windowSize().width / 2, game.windowSize().height / 2);
    TouchableSprite* window = bot.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getNormalTextureName(), "level_6-plashka" + std::to_string(c.round) + ".png");
    EXPECT_FLOAT_EQ(GameDriver::screenRect(window).size.width, c.windowWidth);
    EXPECT_EQ(GameDriver::screenCentre(window), centre + eng::Vec2(0, 154));

    // Jumps of 106 along the 848 x 424 rectangle, one way round: 24 places a lap.
    std::vector<double> times;
    std::vector<Jump> jumps;
    while (jumps.size() < 26) {
        const std::vector<Jump> next = watchJumps(1, 2);
        ASSERT_EQ(next.size(), 1u);
        jumps.push_back(next[0]);
        times.push_back(game.now());
    }
    std::set<std::pair<int, int>> places;
    int inside = 0;
    for (size_t i = 0; i < 24; ++i) {
        const int x = jumps[i].x - static_cast<int>(centre.x), y = jumps[i].y - static_cast<int>(centre.y);
        EXPECT_TRUE(std::abs(x) == 424 || std::abs(y) == 212) << x << ", " << y;
        EXPECT_EQ((x + 424) % 106 + (y + 212) % 106, 0) << x << ", " << y;
        places.insert({x, y});
        if (PushBoxLevel::boxInWindow(x, y, -c.windowWidth / 2, c.windowWidth / 2))
            ++inside;
        const int step = std::abs(jumps[i + 1].x - jumps[i].x) + std::abs(jumps[i + 1].y - jumps[i].y);
        EXPECT_EQ(step, 106);
    }
    EXPECT_EQ(places.size(), 24u);
    EXPECT_EQ(jumps[24].x, jumps[0].x);
    EXPECT_EQ(jumps[24].y, jumps[0].y);
    EXPECT_EQ(inside, c.placesInside);

    // The two copies trail the box: where it stood one and two jumps ago.
    const std::vector<eng::Sprite*> trails = test::shownPictures(game, {"whitebox_102x102.png"});
    ASSERT_EQ(trails.size(), 2u);
    for (eng::Sprite* t : trails) {
        const Jump& at = t->getColor() == eng::Color3(180, 180, 180) ? jumps[25] : jumps[24];
        EXPECT_EQ(GameDriver::screenCentre(t), eng::Vec2(static_cast<float>(at.x), static_cast<float>(at.y)));
        EXPECT_EQ(t->getOpacity(), 220);
        EXPECT_EQ(t->getBlendFunc(), eng::BlendFunc::multiply());
    }

    // Every jump takes the same whole frames: a ninth of the base time,
    // give or take a quarter, rounded up to the frame.
    const double interval = times[1] - times[0];
    for (size_t i = 2; i < times.size(); ++i)
        EXPECT_NEAR(times[i] - times[i - 1], interval, 1e-9);
    EXPECT_GE(interval, c.baseMs * 0.75 / 9000);
    EXPECT_LE(interval, c.baseMs * 1.25 / 9000 + GameDriver::kFrame);

    ASSERT_TRUE(bot.pushInWindow());
    ASSERT_TRUE(bot.waitForStop());
    EXPECT_EQ(bot.box()->getColor(), kRed);
    EXPECT_EQ(beeps(), 1);
    EXPECT_TRUE(bot.waitForRoundWon(0, 3));
}

INSTANTIATE_TEST_SUITE_P(Rounds, PushBoxRoundTest,
                         ::testing::Values(RoundCase{1, 560, 5, 1000}, RoundCase{2, 420, 3, 500},
                                           RoundCase{3, 322, 3, 250}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- taps -------------------------------------------------------------------------------------------

// For a second the box waits on its corner and taps do nothing; then one
// tap outside the window is a mistake, and no other tap counts after it.
TEST_F(PushBoxTest, TapsInTheFirstSecondDoNothingAndATapOutsideTheWindowIsAMistake) {
    open();
    ASSERT_TRUE(bot.start());
    eng::Node* word = menu().roundWordHolder();
    ASSERT_TRUE(game.runUntil([&] { return word->getScale() == 1; }, 5));
    // The round begins as the word goes.
    ASSERT_TRUE(game.runUntil([&] { return word->getScale() == 0; }, 5));
    const double begun = game.now();
    const eng::Vec2 corner = GameDriver::screenCentre(bot.box());
    for (double at : {0.1, 0.5, 0.85}) {
        game.advance(begun + at - game.now());
        bot.tap();
    }
    EXPECT_EQ(beeps() + errors(), 0);
    EXPECT_EQ(GameDriver::screenCentre(bot.box()), corner);

    ASSERT_TRUE(bot.waitForJumps());
    ASSERT_TRUE(game.runUntil([&] { return !bot.boxInWindow(); }, 3));
    bot.tap();
    game.advance(0.6);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(bot.box()->getColor(), eng::Color3(120, 120, 120));
    const eng::Vec2 stopped = GameDriver::screenCentre(bot.box());
    bot.tap();
    game.advance(0.5);
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(GameDriver::screenCentre(bot.box()), stopped);
    EXPECT_TRUE(test::waitForRoundFailed(game));
}

// The tick sounds with every jump but two, about opposite the window: the
// 12th and 13th since the box was last inside. The count goes on into the
// next attempt: a round failed eleven jumps out starts with two quiet ones.
TEST_F(PushBoxTest, TickFallsSilentOppositeTheWindowAndTheCountCarriesOver) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForJumps());
    TouchableSprite* window = bot.window();
    const float cx = game.windowSize().width / 2, cy = game.windowSize().height / 2;
    const float half = GameDriver::screenRect(window).size.width / 2;
    auto inWindow = [&](const Jump& j) {
        return PushBoxLevel::boxInWindow(j.x - static_cast<int>(cx), j.y - static_cast<int>(cy), -half, half);
    };

    // From the first jump inside the window, one whole lap and back inside.
    std::vector<Jump> jumps;
    do {
        jumps = watchJumps(1);
        ASSERT_EQ(jumps.size(), 1u);
    } while (!inWindow(jumps[0]));
    while (true) {
        const std::vector<Jump> next = watchJumps(1);
        ASSERT_EQ(next.size(), 1u);
        jumps.push_back(next[0]);
        if (inWindow(next[0]) && !inWindow(jumps[jumps.size() - 2]))
            break;
    }
    int outside = 0;
    for (const Jump& j : jumps) {
        outside = inWindow(j) ? 0 : outside + 1;
        EXPECT_EQ(j.ticked, outside != 12 && outside != 13) << "jump " << outside << " outside";
    }

    // Eleven jumps out of the window, a tap: the round fails there.
    do {
        jumps = watchJumps(1);
        ASSERT_EQ(jumps.size(), 1u);
    } while (inWindow(jumps[0]));
    ASSERT_EQ(watchJumps(10).size(), 10u);
    bot.tap();
    ASSERT_TRUE(test::waitForRoundFailed(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    jumps = watchJumps(3);
    ASSERT_EQ(jumps.size(), 3u);
    EXPECT_FALSE(jumps[0].ticked);
    EXPECT_FALSE(jumps[1].ticked);
    EXPECT_TRUE(jumps[2].ticked);
}

// --- a failed round and the pause menu -------------------------------------------------------

// Round 2 fails on a tap while the box is on the bottom side; after Restart
// the bot pushes every box in the window and the level ends with one mistake.
TEST_F(PushBoxTest, TapOnTheBottomSideFailsRoundTwoAndRestartRecovers) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.waitForJumps());
    const float bottom = game.windowSize().height / 2 - 212;
    ASSERT_TRUE(game.runUntil([&] { return GameDriver::screenCentre(bot.box()).y == bottom; }, 5));
    bot.tap();
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(errors(), 1);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(game.runUntil([&] { return test::resultShown(game); }, 15));
    game.advance(kResultAnimation);

    EXPECT_EQ(beeps(), 3);
    EXPECT_NE(game.findText("MISTAKES: 1"), nullptr);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels18-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(18));
}

// Pulling the pause menu down takes no tap of its own; the box stands still
// under it, and a box frozen in the window is no catch while the menu goes up.
TEST_F(PushBoxTest, BoxFrozenInTheWindowUnderThePauseMenuIsNoCatch) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForJumps());
    ASSERT_TRUE(bot.waitForEntry());
    ASSERT_TRUE(test::pullPanelDown(game));
    EXPECT_TRUE(game.logged("Pause PushBoxLevel"));
    EXPECT_EQ(beeps() + errors(), 0);
    ASSERT_TRUE(bot.boxInWindow());
    const eng::Vec2 frozen = GameDriver::screenCentre(bot.box());
    game.advance(2);
    EXPECT_EQ(GameDriver::screenCentre(bot.box()), frozen);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kPlayButton));
    game.advance(0.3);
    ASSERT_FALSE(game.logged("Resume PushBoxLevel"));
    bot.tap();
    game.advance(0.5);
    EXPECT_EQ(beeps() + errors(), 0);

    ASSERT_TRUE(game.runUntil([&] { return game.logged("Resume PushBoxLevel"); }, 2));
    ASSERT_TRUE(bot.pushInWindow());
    ASSERT_TRUE(bot.waitForStop());
    EXPECT_TRUE(bot.waitForRoundWon(0, 3));
}

} // namespace
} // namespace pushbox
