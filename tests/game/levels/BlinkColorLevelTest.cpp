// Level 12's own rules: the flashes of each round and their timing, a flash
// under the pause menu, and the frame of a repeated round.
#include <set>
#include <string>
#include <vector>

#include "BlinkColorFixture.h"
#include "LoggedCounts.h"

namespace blinkcolor {
namespace {

using levels::loggedCounts;
using test::GameDriver;

// The flashes are sampled while the game is stepped, so a change is noticed up to a frame late.
// Two frames of slack cover a length measured between two such moments.
constexpr double kSlack = 2 * GameDriver::kFrame;

// Going through all events without stopping leaves the time of the latest play, or -1 if the sound
// was never played.
double lastSound(GameDriver& game, const std::string& file) {
    double at = -1;
    for (const eng::SoundEvent& e : game.audio().events())
        if (e.what == "effect" && e.file == file)
            at = e.time;
    return at;
}

// --- the flashes of each round -------------------------------------------------------------

struct RoundCase {
    int round;
    std::set<int> flashCounts;
    // The base time a flash stays lit and the base interval from one flash's start to the next.
    // The test allows a quarter either way, so round 1 may be lit for 0.375 to 0.625 s and step by
    // 1.125 to 1.875 s.
    double lit, step; // base seconds
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class BlinkColorRoundTest : public BlinkColorTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(BlinkColorRoundTest, TheSquareFlashesAgainAndAgainWithTheFrameAroundItBetween) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    struct Flash {
        // The end stays -1 until the square is seen to go dark. A flash that never ended would get
        // a negative length and fail its lower limit.
        double on, off = -1;
    };
    std::vector<Flash> flashes;
    int red = 0, green = 0;
    // The frame counts as seen at the start, so the first flash, which has no gap before it, is
    // not reported as unframed.
    bool framedSinceLast = true, wasLit = false;
    int unframedGaps = 0, framedWhileLit = 0;
    // The condition is also the sampler: each time it is asked, it compares the square with its
    // last state and records the changes. It ends the run only when the red question appears.
    ASSERT_TRUE(game.runUntil(
        [&] {
            const bool lit = bot.flashing();
            if (lit && !wasLit) {
                flashes.push_back({game.now()});
                // Any colour other than this green is counted as red. The comparison with the
                // logged counts below would expose a wrong colour.
                ++(bot.square()->getColor() == eng::Color3(0, 200, 0) ? green : red);
                if (!framedSinceLast)
                    ++unframedGaps;
                framedSinceLast = false;
            }
            if (!lit && wasLit)
                flashes.back().off = game.now();
            if (lit && frame()->getOpacity() != 0)
                ++framedWhileLit;
            // A gap counts as framed only if the square is fully dark and the frame fully opaque
            // at the same moment. A half-faded state is not enough.
            if (!lit && bot.square()->getOpacity() == 0 && frame()->getOpacity() == 255)
                framedSinceLast = true;
            wasLit = lit;
            return bot.questionShown(bot.redQuestion());
        },
        60));
    const double go = lastSound(game, "go.mp3");

    int loggedRed = -1, loggedGreen = -1;
    ASSERT_TRUE(loggedCounts(game, loggedRed, loggedGreen));
    EXPECT_EQ(red, loggedRed);
    EXPECT_EQ(green, loggedGreen);
    EXPECT_TRUE(c.flashCounts.count(red + green)) << red + green << " flashes";
    EXPECT_EQ(static_cast<int>(flashes.size()), red + green);
    // Never two at once: the square goes dark and the frame comes back between them.
    EXPECT_EQ(unframedGaps, 0);
    EXPECT_EQ(framedWhileLit, 0);
    ASSERT_FALSE(flashes.empty());
    // The first a little over an interval after go.
    EXPECT_GE(flashes[0].on - go, c.step * 0.75 + 0.3 - kSlack);
    // For round 1 the first flash may come from 1.425 to 2.175 s after go: the interval of 1.5 s
    // with a quarter either way, plus 0.3 s.
    EXPECT_LE(flashes[0].on - go, c.step * 1.25 + 0.3 + kSlack);
    for (size_t i = 0; i < flashes.size(); ++i) {
        SCOPED_TRACE(i);
        const double lit = flashes[i].off - flashes[i].on;
        EXPECT_GE(lit, c.lit * 0.75 - kSlack);
        EXPECT_LE(lit, c.lit * 1.25 + kSlack);
        if (i > 0) {
            // The interval runs from start to start, so it includes the time the first of the two
            // flashes is lit.
            const double gap = flashes[i].on - flashes[i - 1].on;
            EXPECT_GE(gap, c.step * 0.75 - kSlack);
            EXPECT_LE(gap, c.step * 1.25 + kSlack);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rounds, BlinkColorRoundTest,
                         ::testing::Values(RoundCase{1, {10}, 0.5, 1.5}, RoundCase{2, {14, 15}, 0.35, 1.0},
                                           RoundCase{3, {17, 18}, 0.25, 1.0}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- a flash under the pause menu -------------------------------------------------------------

TEST_F(BlinkColorTest, AFlashUnderThePauseMenuStaysLitAndEndsAfterTheResume) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return bot.flashing(); }, 10));
    // The colour is noted now because the bot begins counting only after the resume and will miss
    // this flash.
    const bool firstGreen = bot.square()->getColor() == eng::Color3(0, 200, 0);
    game.tapNode(menu().triangle());
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Pause BlinkColorLevel"); }, 1));
    const double paused = game.now();
    const int clicks = game.audio().effectCount("clik1.mp3");
    // Three seconds are far longer than the 0.625 s a flash of round 1 can last, so a flash whose
    // time ran on during the pause would go dark in this loop.
    while (game.now() < paused + 3) {
        game.frames(1);
        ASSERT_TRUE(bot.flashing()) << game.now() - paused << " s into the pause";
        ASSERT_EQ(frame()->getOpacity(), 0);
    }
    EXPECT_EQ(game.audio().effectCount("clik1.mp3"), clicks);

    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Resume BlinkColorLevel"); }, 3));
    // Only the rest of the flash remains after the resume, so 0.75 s is ample even for the longest
    // one.
    EXPECT_TRUE(game.runUntil([&] { return !bot.flashing(); }, 0.75));
    // The rest are counted as they come; with the one before the pause they
    // make the counts asked for.
    ASSERT_TRUE(bot.watch());
    int red = -1, green = -1;
    ASSERT_TRUE(loggedCounts(game, red, green));
    // The flash seen before the pause is added to its own colour only. With one red flash before
    // and four after, the log must say five.
    EXPECT_EQ(bot.redSeen() + (firstGreen ? 0 : 1), red);
    EXPECT_EQ(bot.greenSeen() + (firstGreen ? 1 : 0), green);
}

// --- the frame of a repeated round ----------------------------------------------------------------

TEST_F(BlinkColorTest, ARepeatedRoundShowsNoFrameUntilItsFirstFlashEnds) {
    open();
    // The wrong count makes the bot's answer fail round 1, which is what leads to the repeated
    // round.
    bot.miscountInRound(1);
    ASSERT_TRUE(test::startFromPanel(game));
    // A fresh round shows the frame from its start.
    ASSERT_TRUE(game.runUntil([&] { return game.played("go.mp3"); }, 6));
    EXPECT_EQ(frame()->getOpacity(), 255);
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(frame()->getOpacity(), 0);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(game.runUntil(
        [&] {
            // The check sits inside the condition so that the frame is tested at each step of the
            // wait, including the one where the flash is first seen.
            EXPECT_EQ(frame()->getOpacity(), 0);
            return bot.flashing();
        },
        10));
    ASSERT_TRUE(game.runUntil([&] { return !bot.flashing(); }, 1));
    // The frame does not have to be back at once. It gets 0.15 s after the flash to become fully
    // opaque.
    game.advance(0.15);
    EXPECT_EQ(frame()->getOpacity(), 255);
}

} // namespace
} // namespace blinkcolor
