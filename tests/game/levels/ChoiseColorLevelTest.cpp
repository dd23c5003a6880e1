// Level 8's own rules: which words, inks and boxes each round shows, what a
// wrong box and a tap on a closing turn do, the count against the target,
// and taps after the clock has run out.
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ChoiseColorFixture.h"
#include "engine/TextLabel.h"

namespace choisecolor {
namespace {

using test::ChoiseColorBot;
using test::GameDriver;

struct ColourOrder {
    bool operator()(eng::Color3 a, eng::Color3 b) const {
        return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
    }
};
using Colours = std::set<eng::Color3, ColourOrder>;

class ChoiseColorRoundTest : public ChoiseColorTest, public ::testing::WithParamInterface<int> {};

// Round 1 on a fresh record; rounds 2 and 3 by reopening a saved attempt.
TEST_P(ChoiseColorRoundTest, OnlyTheRoundsColoursAppearAndNoWordComesTwiceInARow) {
    const int round = GetParam();
    const int n = round + 1;
    open(round);
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForFirstTurn());
    Colours inPlay;
    std::set<std::string> words;
    for (int i = 0; i < n; ++i) {
        inPlay.insert(ChoiseColorLevel::boxColors[i]);
        words.insert(ChoiseColorLevel::colorWords[i]);
    }
    const float cx = game.windowSize().width / 2;

    std::string last;
    std::set<std::string> seenWords;
    int sameInk = 0;
    for (int turn = 0; turn < 12; ++turn) {
        ASSERT_TRUE(game.runUntil([&] { return bot.turnOpen(); }, 1)) << "turn " << turn;
        const eng::Node* w = bot.word();
        const std::string text = GameDriver::textOf(w);
        EXPECT_EQ(words.count(text), 1u) << text;
        EXPECT_NE(text, last) << "turn " << turn;
        EXPECT_EQ(inPlay.count(w->getColor()), 1u) << "ink of turn " << turn;
        sameInk += w->getColor() == *ChoiseColorBot::colourNamed(text) ? 1 : 0;
        last = text;
        seenWords.insert(text);

        // Every colour in play on one box each, at the places for n boxes.
        const auto boxes = boxesLeftToRight();
        ASSERT_EQ(static_cast<int>(boxes.size()), n);
        Colours colours;
        for (int i = 0; i < n; ++i) {
            colours.insert(boxes[static_cast<size_t>(i)]->getColor());
            EXPECT_NEAR(GameDriver::screenCentre(boxes[static_cast<size_t>(i)]).x - cx,
                        ChoiseColorLevel::boxOffset(i, n, 102), 0.5f);
        }
        EXPECT_EQ(colours, inPlay);
        ASSERT_TRUE(bot.answerOne());
    }
    EXPECT_EQ(seenWords, words);
    // The ink names the word now and then, and misleads at other times.
    EXPECT_GT(sameInk, 0);
    EXPECT_LT(sameInk, 12);
}

INSTANTIATE_TEST_SUITE_P(Rounds, ChoiseColorRoundTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Round" + std::to_string(info.param);
                         });

TEST_F(ChoiseColorTest, AWrongBoxFlashesRedAndCostsNothingButTime) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForFirstTurn());
    ASSERT_TRUE(bot.answerOne());
    ASSERT_TRUE(bot.answerOne());
    EXPECT_EQ(bot.countShown(), 2);
    ASSERT_TRUE(game.runUntil([&] { return bot.turnOpen(); }, 1));
    const std::string before = GameDriver::textOf(bot.word());

    ASSERT_TRUE(bot.answerOne(true));
    EXPECT_TRUE(game.played("error.mp3"));
    int brightest = 0;
    game.runUntil(
        [&] {
            brightest = std::max<int>(brightest, flash()->getOpacity());
            return bot.turnOpen();
        },
        1);
    EXPECT_EQ(brightest, 80);
    game.advance(0.2);
    EXPECT_EQ(flash()->getOpacity(), 0);
    EXPECT_EQ(bot.countShown(), 2);
    EXPECT_EQ(DropMenu::getCurrentResult(), 2);
    // The next word comes as after a right answer.
    EXPECT_NE(GameDriver::textOf(bot.word()), before);
    ASSERT_TRUE(bot.answerOne());
    EXPECT_EQ(bot.countShown(), 3);
}

// Once a box is tapped every box is locked until the next word stands and
// its boxes begin to open.
TEST_F(ChoiseColorTest, TapsWhileTheTurnClosesDoNothing) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForFirstTurn());
    const std::vector<eng::Node*> boxes = bot.boxes();
    const eng::Vec2 first = GameDriver::screenCentre(boxes[0]);
    const eng::Vec2 second = GameDriver::screenCentre(boxes[1]);
    const eng::Node* word = bot.word();
    ASSERT_TRUE(bot.answerOne());
    // Every frame while the word is flat or opening again, a tap on either place.
    int taps = 0;
    while (word->getScaleY() < 2 && taps < 30) {
        game.tap(taps++ % 2 ? first : second);
    }
    EXPECT_GE(taps, 4);
    game.frames(2);
    EXPECT_EQ(game.audio().effectCount("card_match.mp3"), 1);
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 0);
    EXPECT_EQ(bot.countShown(), 1);
}

TEST_F(ChoiseColorTest, TheCountTurnsGreenAtTheTargetAndTheRoundGoesOnToTheClock) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForFirstTurn());
    const eng::Node* target = game.findText(" / 15 min");
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(GameDriver::isShown(target));
    for (int i = 0; i < 14; ++i)
        ASSERT_TRUE(bot.answerOne());
    const eng::Node* count = game.findText("14");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getColor(), ScoreCounter::kBelowTarget);
    ASSERT_TRUE(bot.answerOne());
    EXPECT_EQ(count->getColor(), ScoreCounter::kAtTarget);
    EXPECT_FALSE(game.played("perfect.mp3"));
    ASSERT_TRUE(bot.answerOne());
    EXPECT_EQ(bot.countShown(), 16);
    EXPECT_FALSE(bot.timeUp());
    bot.answerUntilTimeUp();
    ASSERT_TRUE(bot.waitForRoundWon(0, 3));
}

struct ClockCase {
    int answers;
    bool completed;
};

class ChoiseColorClockTest : public ChoiseColorTest, public ::testing::WithParamInterface<ClockCase> {};

// When the clock runs out, the round is won with the target reached and
// lost one answer short of it; the turn still shown takes no answer (a
// tap on a box only sounds an error until the panel comes down).
TEST_P(ChoiseColorClockTest, TheClockDecidesByTheTarget) {
    const ClockCase& c = GetParam();
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForFirstTurn());
    for (int i = 0; i < c.answers; ++i)
        ASSERT_TRUE(bot.answerOne());
    ASSERT_TRUE(game.runUntil([&] { return bot.timeUp(); }, 20));
    game.frames(2);
    const int matches = game.audio().effectCount("card_match.mp3");
    const int errors = game.audio().effectCount("error.mp3");
    ASSERT_TRUE(bot.turnOpen());
    for (const eng::Node* box : bot.boxes()) {
        game.tap(GameDriver::screenCentre(box));
        game.frames(1);
    }
    game.frames(2);
    EXPECT_EQ(game.audio().effectCount("card_match.mp3"), matches);
    EXPECT_EQ(bot.countShown(), c.answers);

    if (c.completed) {
        EXPECT_EQ(game.audio().effectCount("error.mp3"), errors + static_cast<int>(bot.boxes().size()));
        ASSERT_TRUE(bot.waitForRoundWon(0, 3));
        EXPECT_EQ(game.record().getInt("levels8-finishResult", -1), c.answers);
    } else {
        ASSERT_TRUE(test::waitForRoundFailed(game));
        EXPECT_EQ(bot.roundsWon(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Target, ChoiseColorClockTest,
                         ::testing::Values(ClockCase{15, true}, ClockCase{14, false}),
                         [](const ::testing::TestParamInfo<ClockCase>& info) {
                             return info.param.completed ? "Reached" : "OneShort";
                         });

// The target reached, the player pulls the panel down and restarts the
// round: the replay starts from nothing, and without an answer it fails.
TEST_F(ChoiseColorTest, ARestartedRoundDoesNotKeepTheScoreOfTheAttemptBefore) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForFirstTurn());
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(bot.answerOne());
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.waitForFirstTurn());
    EXPECT_EQ(bot.countShown(), 0);
    EXPECT_EQ(DropMenu::getCurrentResult(), 0);
    ASSERT_TRUE(game.runUntil([&] { return bot.timeUp(); }, 20));
    ASSERT_TRUE(test::waitForRoundFailed(game));
    EXPECT_EQ(bot.roundsWon(), 0);
}

} // namespace
} // namespace choisecolor
