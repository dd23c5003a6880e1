// The questions at the end of a colour-counting round, on a stage of their
// own so that any count can be asked: typing a count on the keys, the wait
// for a second digit, and the mistakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Levels/CountQuestions.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "support/GameDriver.h"
#include "support/bots/CalcColorBot.h"

namespace countq {
namespace {

using test::GameDriver;

// The same strings go into create and into the bot's questionShown, so the waits depend on the two
// staying equal.
constexpr const char* kRed = "How many red boxes have you seen?";
constexpr const char* kGreen = "How many green boxes have you seen?";

class CountQuestionsTest : public ::testing::Test {
  protected:
    // Puts the questions on a bare running scene instead of a level, and has to come before ask
    // and answerText. The callbacks ignore their float and store the game time, so a test can
    // check how often an outcome came and also when.
    void build(bool shadedGreenKeys = false) {
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        eng::SceneManager::instance().runScene(scene);
        game.frames(1);
        const eng::Size win = game.windowSize();
        questions.create(layer.get(), eng::Vec2(win.width / 2, win.height / 2),
                         {.redQuestion = kRed,
                          .greenQuestion = kGreen,
                          .timing = {.panel = 0.5, .sound = 1.0, .question = 1.0, .answer = 0.5, .keys = 0.5},
                          .shadedGreenKeys = shadedGreenKeys,
                          .mistake = [this](float) { mistakes.push_back(game.now()); },
                          .complete = [this](float) { completes.push_back(game.now()); }});
    }
    // Asks and waits until the red question and the keys are fully in.
    void ask(int red, int green) {
        questions.ask(red, green);
        ASSERT_TRUE(game.runUntil([&] { return bot.questionShown(kRed) && bot.keysIdle(); }, 3));
    }
    // Relies on the count's label being the first child of the panel.
    std::string answerText() const { return GameDriver::textOf(questions.panel()->children().front().get()); }

    // The bot is built from a reference to the driver, so game has to stay declared before it.
    GameDriver game{{.boot = false}};
    test::CalcColorBot bot{game};
    eng::RefPtr<eng::Scene> scene;
    eng::RefPtr<eng::Layer> layer;
    CountQuestions questions;
    std::vector<double> mistakes;
    std::vector<double> completes;
};

// --- typing a count ------------------------------------------------------------------------

struct TypingCase {
    const char* name;
    int red;
    // Digits typed one after another, each with the seconds waited after it.
    std::vector<std::pair<int, double>> typed;
    // Where it ends: the red count taken (the green question follows), or a mistake.
    bool redTaken;
    // Found by GoogleTest through the argument's type; a failure then prints the case's name in
    // place of its raw contents.
    friend void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }
};

class CountTypingTest : public CountQuestionsTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(CountTypingTest, TheRedCountIsTakenOrAMistakeIsMade) {
    const TypingCase& c = GetParam();
    build();
    ask(c.red, 5);
    // For a count of 12 typed as {1, 1.4}, {2, 0}, key 1 is pressed, 1.4 s pass and key 2 follows
    // while the first digit is still held.
    for (const auto& [digit, wait] : c.typed) {
        bot.typeNumber(digit);
        game.advance(wait);
    }
    if (c.redTaken) {
        EXPECT_TRUE(game.runUntil([&] { return bot.questionShown(kGreen); }, 3));
        EXPECT_TRUE(mistakes.empty());
        // One beep stands for the red count as a whole, also when it took two digits.
        EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 1);
        EXPECT_EQ(questions.panel()->getColor(), CountQuestions::kGreen);
        EXPECT_EQ(answerText(), "?");
    } else {
        game.advance(2.0);
        // In the late-digit case the mistake comes from the first digit's hold running out, and
        // the 2 typed afterwards must not add another.
        EXPECT_EQ(mistakes.size(), 1u);
        EXPECT_EQ(game.audio().effectCount("error.mp3"), 1);
        EXPECT_FALSE(game.played("beep1.mp3"));
        // Panel, count and question fade away; the keys take nothing more.
        EXPECT_EQ(questions.panel()->getOpacity(), 0);
        EXPECT_FALSE(bot.questionShown(kRed));
        // The right count is typed on purpose: if the keys still listened, it would beep, while a
        // wrong one could only repeat the error.
        bot.typeNumber(c.red);
        game.advance(2.0);
        EXPECT_EQ(mistakes.size(), 1u);
        EXPECT_FALSE(game.played("beep1.mp3"));
    }
}

// The waits of 1.4 s and 1.7 s lie on either side of the 1.6 s after which a lone first digit
// fails. A zero is right only when the count itself is 0; before a 5 it is a wrong digit and not a
// leading zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountTypingTest,
    ::testing::Values(TypingCase{"NoRedBoxAnswersWithTheZeroKey", 0, {{0, 0}}, true},
                      TypingCase{"OneDigitCount", 7, {{7, 0}}, true},
                      TypingCase{"TwoDigitCountWithinTheWait", 12, {{1, 1.4}, {2, 0}}, true},
                      TypingCase{"WrongDigit", 7, {{6, 0}}, false},
                      TypingCase{"WrongFirstDigitOfATwoDigitCount", 12, {{2, 0}}, false},
                      TypingCase{"RightFirstDigitWrongSecond", 12, {{1, 0.2}, {3, 0}}, false},
                      TypingCase{"ZeroBeforeAOneDigitCount", 5, {{0, 0}}, false},
                      TypingCase{"SecondDigitAfterTheWait", 12, {{1, 1.7}, {2, 0}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CountQuestionsTest, AFirstDigitLeftAloneIsAMistakeWhenItsHoldEnds) {
    build();
    ask(14, 3);
    bot.typeNumber(1);
    // Read straight after typing, before any more frames run, so the hold is measured from the end
    // of the key press.
    const double released = game.now();
    EXPECT_EQ(answerText(), "1");
    // The key stays lit in the red question's colour while a second digit is awaited.
    EXPECT_EQ(bot.key(1)->getColor(), eng::Color3(230, 0, 0));
    ASSERT_TRUE(game.runUntil([&] { return !mistakes.empty(); }, 2.5));
    // 1.5 s of waiting and the 0.1 s tint back to grey.
    EXPECT_NEAR(mistakes.front() - released, 1.6, 3 * GameDriver::kFrame);
    EXPECT_TRUE(game.played("error.mp3"));
    EXPECT_EQ(questions.panel()->getColor(), CountQuestions::kWrongGrey);
}

// The two counts cover both lengths: 3 is settled by one key, while 11 needs the same key twice,
// so a repeated digit has to count as a second one.
TEST_F(CountQuestionsTest, BothCountsRightCompleteTheRoundOnce) {
    build();
    ask(3, 11);
    bot.typeNumber(3);
    EXPECT_EQ(answerText(), "3");
    // The typed digit stays readable for a moment before OK replaces it; a quarter of a second is
    // enough for the change.
    game.advance(0.25);
    EXPECT_EQ(answerText(), "OK");
    // The red panel goes, the green one comes with its question.
    ASSERT_TRUE(game.runUntil([&] { return bot.questionShown(kGreen) && bot.keysIdle(); }, 3));
    EXPECT_TRUE(completes.empty());
    bot.typeNumber(11);
    // Checked with no time advanced after typing, so completion has to come with the last digit
    // and not after the panel's animation.
    EXPECT_EQ(completes.size(), 1u);
    game.advance(0.5);
    EXPECT_EQ(answerText(), "OK");
    EXPECT_EQ(questions.panel()->getColor(), CountQuestions::kGreen);
    // The keys are locked now.
    bot.typeNumber(1);
    game.advance(2);
    EXPECT_EQ(completes.size(), 1u);
    EXPECT_TRUE(mistakes.empty());
    // One beep for 3 and one for 11, although three digits were typed.
    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 2);
}

// --- the keys' colours --------------------------------------------------------------------------

struct ShadeCase {
    const char* name;
    bool shaded;
    // Colours at three moments: the first digit's key while held down, the same key once released,
    // and the second digit's key after its release.
    eng::Color3 pressedFirst, releasedFirst, releasedSecond;
    friend void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name; }
};

class CountShadeTest : public CountQuestionsTest, public ::testing::WithParamInterface<ShadeCase> {};

// The red count is answered first only to reach the green question. Its count of 15 has two
// digits, so the first key can be watched while it waits and the second compared with it.
TEST_P(CountShadeTest, KeysLightUpInTheColourOfTheQuestion) {
    const ShadeCase& c = GetParam();
    build(c.shaded);
    ask(2, 15);
    bot.typeNumber(2);
    ASSERT_TRUE(game.runUntil([&] { return bot.questionShown(kGreen) && bot.keysIdle(); }, 3));

    eng::Node* one = bot.key(1);
    eng::Node* five = bot.key(5);
    // Press and release are sent apart, unlike in typeNumber, so that the colour can be read while
    // the finger is still down.
    game.press(GameDriver::screenCentre(one));
    game.frames(1);
    EXPECT_EQ(one->getColor(), c.pressedFirst);
    game.release(GameDriver::screenCentre(one));
    game.frames(1);
    EXPECT_EQ(one->getColor(), c.releasedFirst);
    // Still waiting for the second digit.
    game.advance(1.0);
    EXPECT_EQ(one->getColor(), c.releasedFirst);
    bot.typeNumber(5);
    EXPECT_EQ(five->getColor(), c.releasedSecond);
    // Completion shows that the 5 was joined to the waiting 1 as 15, and not taken as a new first
    // digit.
    EXPECT_EQ(completes.size(), 1u);
}

// Without shading both digits light up in green 200. With it the first digit gets 230 and the
// second 255, so the two can be told apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, CountShadeTest,
    ::testing::Values(ShadeCase{"OneGreen", false, {0, 200, 0}, {0, 200, 0}, {0, 200, 0}},
                      ShadeCase{"GreenShades", true, {0, 230, 0}, {0, 230, 0}, {0, 255, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace countq
