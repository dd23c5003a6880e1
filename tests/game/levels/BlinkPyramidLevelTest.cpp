// Level 16's own rules: the stack of each round, the blink times bar by bar,
// a tap judged on the colour on screen, the table times again after a failed
// round, and no catch while the pause menu goes up.
#include <cmath>
#include <vector>

#include "BlinkPyramidFixture.h"
#include "HostCalls.h"
#include "Levels/BlinkPyramidLevel.h"

namespace blinkpyramid {
namespace {

using test::BlinkPyramidBot;
using test::GameDriver;

constexpr double kResultAnimation = 8;

// --- the stack and the blink times of each round ------------------------------------------

struct RoundCase {
    int round;
    // Base grey / red times of bars 1.. in ms, each a tenth per bar index
    // shorter than the one below it.
    std::vector<std::pair<int, int>> times;
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class BlinkPyramidRoundTest : public BlinkPyramidTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(BlinkPyramidRoundTest, StackStandsCentredAndEachBarBlinksFasterThanTheOneBelow) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForStack());

    const std::vector<eng::Sprite*> bars = bot.bars();
    ASSERT_EQ(bars.size(), c.times.size() + 1);
    const eng::Size win = game.windowSize();
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(i));
        const eng::Rect r = GameDriver::screenRect(bars[i]);
        EXPECT_FLOAT_EQ(r.size.width, 82.0f + 172.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(r.size.height, 82);
        EXPECT_FLOAT_EQ(GameDriver::screenCentre(bars[i]).x, win.width / 2);
        if (i > 0) {
            EXPECT_FLOAT_EQ(GameDriver::screenCentre(bars[i]).y - GameDriver::screenCentre(bars[i - 1]).y,
                            86);
        }
        EXPECT_TRUE(i == 0 ? BlinkPyramidBot::isRed(bars[i]) : BlinkPyramidBot::isFaintGrey(bars[i]));
    }
    EXPECT_FLOAT_EQ(GameDriver::screenCentre(bars.front()).y + GameDriver::screenCentre(bars.back()).y,
                    win.height);
    EXPECT_EQ(bars[1]->getOpacity(), 102);

    for (size_t b = 0; b < c.times.size(); ++b) {
        SCOPED_TRACE("bar " + std::to_string(b + 1));
        ASSERT_EQ(bot.blinkingBar(), bars[b + 1]);
        const Phases p = timeBlink();
        ASSERT_GE(p.red, 0);
        expectJittered(p.grey, c.times[b].first, "grey phase");
        expectJittered(p.red, c.times[b].second, "red phase");
        // Caught on the frame it is seen red.
        ASSERT_TRUE(bot.catchNext());
    }
    EXPECT_EQ(bot.blinkingBar(), nullptr);
    EXPECT_EQ(beeps(), static_cast<int>(c.times.size()));
    EXPECT_TRUE(bot.waitForRoundWon(0, 3));
}

INSTANTIATE_TEST_SUITE_P(Rounds, BlinkPyramidRoundTest,
                         ::testing::Values(RoundCase{1, {{1350, 450}, {1080, 360}}},
                                           RoundCase{2, {{900, 405}, {720, 324}, {504, 226}}},
                                           // The last bar is red for 0.09 to 0.15 s.
                                           RoundCase{3, {{900, 360}, {720, 288}, {504, 201}, {302, 120}}}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

TEST(BlinkPyramidTimes, ShrinkByATenthPerBarIndexAndTruncate) {
    int red = 400, grey = 1000;
    const std::pair<int, int> expected[] = {{900, 360}, {720, 288}, {504, 201}, {302, 120}};
    for (int bar = 1; bar <= 4; ++bar) {
        BlinkPyramidLevel::shortenTimes(bar, red, grey);
        EXPECT_EQ(grey, expected[bar - 1].first) << "bar " << bar;
        EXPECT_EQ(red, expected[bar - 1].second) << "bar " << bar;
    }
}

// --- what a tap does -----------------------------------------------------------------------------

enum class TapAt { BeforeTheGoSignal, FirstRedFrame, FirstGreyFrameAfterRed };

struct TapCase {
    const char* name;
    TapAt when;
    int beeps, errors;
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class BlinkPyramidTapTest : public BlinkPyramidTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(BlinkPyramidTapTest, IsJudgedOnTheColourOnScreen) {
    const TapCase& c = GetParam();
    open();
    ASSERT_TRUE(bot.start());
    switch (c.when) {
    case TapAt::BeforeTheGoSignal:
        // The stack stands half a second before the go signal.
        ASSERT_TRUE(game.runUntil([&] { return bot.bars().size() == 3; }, 5));
        bot.tap();
        ASSERT_TRUE(bot.waitForStack());
        break;
    case TapAt::FirstRedFrame:
        ASSERT_TRUE(bot.waitForStack());
        ASSERT_TRUE(bot.catchNext());
        break;
    case TapAt::FirstGreyFrameAfterRed:
        ASSERT_TRUE(bot.waitForStack());
        ASSERT_TRUE(bot.waitForGreyAfterRed());
        bot.tap();
        break;
    }
    game.advance(0.6);
    EXPECT_EQ(beeps(), c.beeps);
    EXPECT_EQ(errors(), c.errors);

    if (c.errors) {
        // The bars from the blinking one up turn grey and opaque.
        const std::vector<eng::Sprite*> bars = bot.bars();
        for (size_t i = 1; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i]->getColor(), eng::Color3(160, 160, 160));
            EXPECT_EQ(bars[i]->getOpacity(), 255);
        }
        EXPECT_TRUE(test::waitForRoundFailed(game));
        EXPECT_TRUE(game.played("mistake.mp3"));
        return;
    }
    // The caught bar stays red, and the bot wins the round.
    EXPECT_EQ(BlinkPyramidBot::isRed(bot.bars()[1]), c.beeps == 1);
    ASSERT_TRUE(bot.catchAll());
    EXPECT_TRUE(bot.waitForRoundWon(0, 3));
}

INSTANTIATE_TEST_SUITE_P(Cases, BlinkPyramidTapTest,
                         ::testing::Values(TapCase{"BeforeTheGoSignal", TapAt::BeforeTheGoSignal, 0, 0},
                                           TapCase{"FirstRedFrame", TapAt::FirstRedFrame, 1, 0},
                                           TapCase{"FirstGreyFrameAfterRed", TapAt::FirstGreyFrameAfterRed, 0,
                                                   1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a failed round and the pause menu -------------------------------------------------------

// A tap on a grey bar in round 2 fails the round; after Restart the stack
// blinks at the table times again, not at the shortened ones, and the bot
// wins the level with one mistake.
TEST_F(BlinkPyramidTest, GreyTapInRoundTwoThenRestartBlinksAtTheTableTimesAgain) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.playRound());

    ASSERT_TRUE(bot.waitForStack());
    ASSERT_EQ(bot.bars().size(), 4u);
    ASSERT_TRUE(bot.catchNext());
    ASSERT_TRUE(bot.catchNext());
    ASSERT_TRUE(BlinkPyramidBot::isFaintGrey(bot.blinkingBar()));
    bot.tap();
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(errors(), 1);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.waitForStack());
    // Shortened on from the third bar it would blink 453 / 203 ms.
    const Phases p = timeBlink();
    expectJittered(p.grey, 900, "grey phase");
    expectJittered(p.red, 405, "red phase");
    ASSERT_TRUE(bot.catchAll());
    ASSERT_TRUE(bot.playRound());
    ASSERT_TRUE(game.runUntil([&] { return test::resultShown(game); }, 15));
    game.advance(kResultAnimation);

    EXPECT_EQ(beeps(), 2 + 2 + 3 + 4);
    EXPECT_NE(game.findText("MISTAKES: 1"), nullptr);
    EXPECT_NE(game.findText("Outstanding! Great result!"), nullptr);
    EXPECT_EQ(game.record().getInt("levels16-stars-count", -1), 5);
    EXPECT_FALSE(HostCalls::awardSavedForLevel(16));
}

// The bars stand still under the pause menu; a bar frozen red is no catch
// while the menu goes up again, before the level runs on.
TEST_F(BlinkPyramidTest, TapWhileThePauseMenuRisesCatchesNothing) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForStack());
    eng::Sprite* bar = bot.blinkingBar();
    ASSERT_TRUE(bot.waitForRed());
    ASSERT_TRUE(test::pullPanelDown(game));
    EXPECT_TRUE(game.logged("Pause BlinkPyramidLevel"));
    ASSERT_TRUE(BlinkPyramidBot::isRed(bar));
    game.advance(2);
    EXPECT_TRUE(BlinkPyramidBot::isRed(bar));

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kPlayButton));
    game.advance(0.3);
    ASSERT_FALSE(game.logged("Resume BlinkPyramidLevel"));
    bot.tap();
    game.advance(0.2);
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(errors(), 0);

    ASSERT_TRUE(game.runUntil([&] { return game.logged("Resume BlinkPyramidLevel"); }, 2));
    ASSERT_TRUE(bot.catchAll());
    EXPECT_TRUE(bot.waitForRoundWon(0, 3));
}

} // namespace
} // namespace blinkpyramid
