// Level 10's own rules: the fonts and the keypad, typing a number partly,
// the tasks of each round, a box reaching the line, clearing a box, and
// pausing a fall.
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CalcFixture.h"
#include "Levels/CalcSprite.h"
#include "engine/BitmapLabel.h"
#include "engine/ParticleEffect.h"
#include "engine/Sprite.h"

namespace calc {
namespace {

using test::CalcBot;
using test::GameDriver;

// Checks level 10 at three depths: fonts and single boxes without a booted game, the keypad of a
// freshly opened level, and rounds played through the bot. The round tests open the level, start
// it from the panel and mostly wait for a readable box before typing, because a key released
// earlier enters nothing. Results are read back from the colour, opacity and position of nodes,
// from the sounds and log lines recorded, and from the current round that DropMenu reports.
// Parameterized cases carry the expected numbers for each font, window, round and task.
constexpr eng::Color3 kGrey{160, 160, 160};
// Differs from the 255, 0, 0 expected on the key of a second digit that completes an answer, so
// the tests can tell the two states apart.
constexpr eng::Color3 kFirstDigitRed{230, 0, 0};

// --- fonts and the keypad ----------------------------------------------------------

struct FontCase {
    const char* font;
    const char* text;
    // GoogleTest finds this function through the argument's type and uses it to name a failing
    // case in readable form instead of dumping its bytes.
    friend void PrintTo(const FontCase& c, std::ostream* os) { *os << c.font << " with " << c.text; }
};

class CalcFontTest : public ::testing::TestWithParam<FontCase> {
  protected:
    // As a fixture member the driver exists before the test body runs and outlives the label made
    // there.
    GameDriver game{GameDriver::Options{.boot = false}};
};

TEST_P(CalcFontTest, FontHoldsEveryGlyphTheLevelShows) {
    const std::string text = GetParam().text;
    auto label = eng::BitmapLabel::create(text, GetParam().font);
    ASSERT_NE(label, nullptr);
    const auto& glyphs = label->glyphs();
    // Stops the test on a mismatch, because the loop below uses one index for both the glyphs and
    // the text.
    ASSERT_EQ(glyphs.size(), text.size());
    // Holds where each glyph lies in the font's image. Two characters drawn from the same spot
    // collapse into one entry, so the 14 signs of the first case must give 14 entries. A character
    // repeated in a case's text would collapse too, so the texts must have no repeats.
    std::set<std::pair<float, float>> sources;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].codePoint, text[i]);
        EXPECT_GT(glyphs[i].source.size.width, 0) << text[i];
        EXPECT_GT(glyphs[i].source.size.height, 0) << text[i];
        sources.insert({glyphs[i].source.origin.x, glyphs[i].source.origin.y});
    }
    // Each sign is a glyph of its own, not a stand-in.
    EXPECT_EQ(sources.size(), text.size());
}

INSTANTIATE_TEST_SUITE_P(Fonts, CalcFontTest,
                         ::testing::Values(FontCase{"Font_30pt.fnt", "0123456789+-*/"},
                                           FontCase{"Font_63pt_white.fnt", "0123456789"}),
                         [](const auto& info) {
                             // The file name without its ending.
                             const std::string font = info.param.font;
                             // A test name can't hold a dot, so "Font_30pt.fnt" becomes
                             // "Font_30pt".
                             return font.substr(0, font.find('.'));
                         });

struct WindowCase {
    int width, height;
    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }
};

class CalcKeypadTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(CalcKeypadTest, TenGreyKeysInTwoColumnsAtTheEdges) {
    // The driver is local rather than a fixture member because its window size comes from the
    // case.
    GameDriver game(GameDriver::Options{.width = GetParam().width, .height = GetParam().height});
    ASSERT_TRUE(test::openLevel(game, 10));
    CalcBot bot(game);
    const eng::Size win = game.windowSize();
    const float cx = win.width / 2, cy = win.height / 2;
    // Offsets from the middle of the window, 106 apart. With keys 102 high that leaves a gap of 4
    // between neighbours.
    const float rows[5] = {265, 159, 53, -53, -159};
    for (int d = 0; d <= 9; ++d) {
        SCOPED_TRACE(d);
        eng::Node* key = bot.key(d);
        ASSERT_NE(key, nullptr);
        // Keys 1 to 9 take places 0 to 8 and key 0 comes last, at place 9. Places 0 to 4 fill the
        // left column from the top and 5 to 9 the right one, so key 6 is at the top right and key
        // 0 at the bottom right.
        const int index = d == 0 ? 9 : d - 1;
        const float x = index < 5 ? 55 : win.width - 55;
        EXPECT_EQ(GameDriver::screenCentre(key), eng::Vec2(x, cy + rows[index % 5]));
        EXPECT_EQ(key->getColor(), kGrey);
        EXPECT_EQ(key->getContentSize(), eng::Size(102, 102));
    }
    // The line the boxes must not reach.
    eng::Node* line = game.find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        // A sprite may have no frame, so the pointer is tested before the name is read.
        return s && s->frame() && s->frame()->name == "level_3_redstriples_h.png";
    });
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(GameDriver::screenCentre(line), eng::Vec2(cx, cy - 217));
}

// Only the width changes: the left column stays at x 55 while the right one moves from 1081 to
// 905.
INSTANTIATE_TEST_SUITE_P(Windows, CalcKeypadTest,
                         ::testing::Values(WindowCase{1136, 640}, WindowCase{960, 640}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// --- typing -------------------------------------------------------------------------------

// The leading digits of every box that has been launched and not answered,
// seen or not yet.
std::set<int> leadsInPlay(const GameDriver& game) {
    std::set<int> leads;
    // An answered box is done while it still fades, and a failed one is transparent without being
    // done, so both checks are needed to leave only boxes in play.
    for (CalcSprite* box : game.findAllOfType<CalcSprite>())
        if (box->isVisible() && !box->isDone() && box->getOpacity() > 0)
            leads.insert(box->getResultFirstNumber());
    return leads;
}

TEST_F(CalcTest, AFirstDigitLeadingABoxWaitsASecondForTheNext) {
    open(2);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil(
        [&] {
            auto boxes = bot.readableBoxes();
            return !boxes.empty() && boxes.front().answer >= 10;
        },
        20));
    // Operands in round 2 go up to 25, so an answer is at most 50 and the remainder by ten is its
    // second digit: 23 is typed as 2, then 3.
    const CalcBot::SeenBox box = bot.readableBoxes().front();
    const int first = CalcBot::leadingDigit(box.answer);
    const int second = box.answer % 10;

    bot.typeNumber(first);
    EXPECT_EQ(bot.key(first)->getColor(), kFirstDigitRed);
    // Stays just under the one-second wait. The box must still be red, since the first digit alone
    // answers nothing.
    game.advance(0.95);
    EXPECT_EQ(bot.key(first)->getColor(), kFirstDigitRed);
    EXPECT_TRUE(CalcBot::isRed(box.box));

    bot.typeNumber(second);
    game.frames(1); // the flash starts on the next frame
    EXPECT_FALSE(CalcBot::isRed(box.box));
    EXPECT_EQ(bot.key(second)->getColor(), eng::Color3(255, 0, 0));
    // One beep for the two keys: only the completed number scored.
    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 1);
    // The second key's short hold clears the number for both keys.
    game.advance(0.35);
    EXPECT_TRUE(bot.keysIdle());
}

TEST_F(CalcTest, ADigitThatLeadsNothingClearsAfterItsShortHold) {
    open(2);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(waitForReadableBox());
    // Boxes launched but still out of sight count as well, so the digit chosen below can't turn
    // out to lead one of them.
    const std::set<int> leads = leadsInPlay(game);
    int wrong = -1;
    // Takes the highest digit that leads no box: with leads 1, 2 and 9 it is 8. If all ten digits
    // were taken, the value would stay -1 and the check below would stop the test.
    for (int d = 9; d >= 0 && wrong < 0; --d)
        if (!leads.count(d))
            wrong = d;
    ASSERT_GE(wrong, 0);

    bot.typeNumber(wrong);
    EXPECT_EQ(bot.key(wrong)->getColor(), kFirstDigitRed);
    // Together with the next step this brackets the hold: the key is still busy after 0.25 s and
    // free again by 0.35 s.
    game.advance(0.25);
    EXPECT_FALSE(bot.keysIdle());
    game.advance(0.1);
    EXPECT_TRUE(bot.keysIdle());
    EXPECT_FALSE(game.played("beep1.mp3"));

    // Nothing of it is left over: the next number answers a box.
    const CalcBot::SeenBox box = bot.readableBoxes().front();
    bot.typeNumber(box.answer);
    game.frames(1);
    EXPECT_FALSE(CalcBot::isRed(box.box));
}

TEST_F(CalcTest, AKeyReleasedBeforeTheRoundRunsTypesNothing) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    // The round word is still showing.
    bot.typeNumber(7);
    game.advance(1.0);
    // No hold began: the key keeps its red until the round clears the keys.
    EXPECT_EQ(bot.key(7)->getColor(), kFirstDigitRed);
    ASSERT_TRUE(waitForReadableBox());
    EXPECT_TRUE(bot.keysIdle());
    // Shows that the keypad works normally after the early key, with no 7 left in front of the new
    // number.
    ASSERT_TRUE(bot.answerOne());
}

// --- the boxes ------------------------------------------------------------------------------

TEST_F(CalcTest, AnAnsweredBoxFlashesTurnsGreenAndFadesOut) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(waitForReadableBox());
    const CalcBot::SeenBox box = bot.readableBoxes().front();
    // The label has an opacity of its own, so the end of the fade is checked on it as well as on
    // the box.
    eng::Node* label = box.box->children().front().get();
    bot.typeNumber(box.answer);
    game.frames(1);
    // Towards white first.
    const eng::Color3 flash = box.box->getColor();
    EXPECT_EQ(flash.r, 255);
    EXPECT_GT(flash.g, 0);
    // By now the flash has given way to green and the fade has not begun; half a second later both
    // box and label are gone.
    game.advance(0.1);
    EXPECT_EQ(box.box->getColor(), eng::Color3(0, 200, 0));
    EXPECT_EQ(box.box->getOpacity(), 255);
    game.advance(0.5);
    EXPECT_EQ(box.box->getOpacity(), 0);
    EXPECT_EQ(label->getOpacity(), 0);
}

TEST_F(CalcTest, ABoxReachingTheLineExplodesAndEndsTheRound) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(waitForReadableBox());
    // The front of the list is the lowest box, so with nothing answered it is the first to reach
    // the line.
    eng::Node* first = bot.readableBoxes().front().box;
    ASSERT_TRUE(game.runUntil([&] { return game.played("error.mp3"); }, 10));

    const eng::Size win = game.windowSize();
    // In a window 640 high the line is at 103, so a box 114 high touches it when its centre is at
    // 160.
    const float lineY = win.height / 2 - 217;
    EXPECT_EQ(first->getOpacity(), 0);
    EXPECT_EQ(first->children().front()->getOpacity(), 0);
    // Its lower edge came down on the line's centre; the burst is there.
    EXPECT_FLOAT_EQ(first->getPosition().y, lineY + 57);
    auto bursts = game.findAllOfType<eng::ParticleEffect>();
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(bursts[0]->getPosition(), eng::Vec2(first->getPosition().x, lineY));
    EXPECT_FLOAT_EQ(bursts[0]->getScale(), 1.5f);
    EXPECT_EQ(bursts[0]->getBlendFunc(), eng::BlendFunc::premultiplied());

    // The other boxes in sight stop and fade away; typing their answers does nothing.
    std::vector<CalcBot::SeenBox> others = bot.readableBoxes();
    // Without a second box in sight the checks below would prove nothing, and front() on an empty
    // list is undefined.
    ASSERT_FALSE(others.empty());
    std::vector<eng::Vec2> stoppedAt;
    for (const CalcBot::SeenBox& s : others)
        stoppedAt.push_back(s.box->getPosition());
    bot.typeNumber(others.front().answer);
    // Still red after its full answer was typed: the keypad no longer reaches the boxes once the
    // round has failed.
    EXPECT_TRUE(CalcBot::isRed(others.front().box));
    // Gives the fade time to finish. The positions saved above then show that the boxes faded
    // where they stood instead of falling on.
    game.advance(1.05);
    for (size_t i = 0; i < others.size(); ++i) {
        EXPECT_EQ(others[i].box->getOpacity(), 0);
        EXPECT_EQ(others[i].box->getPosition(), stoppedAt[i]);
    }
    EXPECT_FALSE(game.played("beep1.mp3"));
    EXPECT_TRUE(test::waitForRoundFailed(game));
}

TEST_F(CalcTest, PausingAFallFreezesItAndResumingGoesOn) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(waitForReadableBox());
    eng::Node* box = bot.readableBoxes().front().box;
    ASSERT_TRUE(test::pullPanelDown(game));
    EXPECT_TRUE(game.logged("Pause CalcLevel"));
    // Read after the panel is down, because the box may still move while the panel is being
    // pulled.
    const float y = box->getPosition().y;
    game.advance(2);
    EXPECT_EQ(box->getPosition().y, y);

    ASSERT_TRUE(test::startFromPanel(game));
    // Waits for the log line rather than a fixed time, so the 0.2 s of falling is measured from
    // the real resume.
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Resume CalcLevel"); }, 3));
    game.advance(0.2);
    EXPECT_LT(box->getPosition().y, y);
    // The round goes on to its end.
    ASSERT_TRUE(bot.playUntil([&] { return DropMenu::getCurrentRound() == 2; }, 60));
    EXPECT_FALSE(game.played("error.mp3"));
}

// Restart from the pause menu comes without a resume: the round starts over
// with all its boxes falling again.
TEST_F(CalcTest, RestartFromThePauseMenuStartsTheRoundOver) {
    open();
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(bot.playUntil([&] { return bot.boxesAnswered() == 2; }, 30));
    // Makes sure a box is in sight when the pause comes; otherwise the later wait for an empty
    // screen could pass at once.
    ASSERT_TRUE(waitForReadableBox());
    ASSERT_TRUE(test::pullPanelDown(game));
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    // After the round word every box goes back.
    ASSERT_TRUE(game.runUntil([&] { return bot.readableBoxes().empty(); }, 6));
    ASSERT_TRUE(bot.playUntil([&] { return DropMenu::getCurrentRound() == 2; }, 60));
    // The bot's count runs on across the restart: two boxes before it, then all seven of round 1
    // again.
    EXPECT_EQ(bot.boxesAnswered(), 2 + 7);
    EXPECT_FALSE(game.played("error.mp3"));
    EXPECT_FALSE(game.logged("Resume CalcLevel"));
}

// --- the tasks of each round ---------------------------------------------------------------------

struct RoundCase {
    int round;
    int boxes;
    // The signs a task may use. A round need not show all of them, because the test only rejects a
    // sign that is not listed.
    std::string operations;
    int largestOperand;
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

// CalcTest already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class CalcRoundTest : public CalcTest, public ::testing::WithParamInterface<RoundCase> {};

// Round 1 on a fresh record, rounds 2 and 3 from a saved attempt.
TEST_P(CalcRoundTest, TasksFollowTheRulesOfTheRound) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    // Set once and never cleared, so a clash seen at any check during the round still fails the
    // test at the end.
    bool leadsShared = false;
    ASSERT_TRUE(bot.playUntil(
        [&] {
            // Built anew at each check from the boxes then readable. With answers 12 and 17 in
            // sight, inserting the second 1 fails, and that marks the clash.
            std::set<int> leads;
            for (const CalcBot::SeenBox& s : bot.readableBoxes())
                leadsShared = leadsShared || !leads.insert(CalcBot::leadingDigit(s.answer)).second;
            return DropMenu::getCurrentRound() != c.round;
        },
        200));
    EXPECT_FALSE(leadsShared);
    EXPECT_EQ(bot.boxesAnswered(), c.boxes);
    ASSERT_EQ(bot.tasksRead().size(), static_cast<size_t>(c.boxes));

    for (const std::string& task : bot.tasksRead()) {
        SCOPED_TRACE(task);
        int a = 0, b = 0;
        char op = 0;
        // Splits "48/2" into 48, the sign and 2. Fewer than three parts stops the test before the
        // values are used.
        ASSERT_EQ(std::sscanf(task.c_str(), "%d%c%d", &a, &op, &b), 3);
        EXPECT_NE(c.operations.find(op), std::string::npos);
        EXPECT_GE(b, 1);
        EXPECT_LE(b, c.largestOperand);
        EXPECT_GE(a, 1);
        // Only a division's first operand is raised to a multiple above the range.
        if (op != '/') {
            EXPECT_LE(a, c.largestOperand);
        }
        // Keeps the answer at zero or above, as the keypad has no minus key; 7-7 is allowed.
        if (op == '-') {
            EXPECT_GE(a, b);
        }
        if (op == '/') {
            EXPECT_EQ(a % b, 0);
        }
        // Operands up to 50 could give far larger products, so this bound keeps the answer to two
        // digits; 9*11 just fits.
        if (op == '*') {
            EXPECT_LE(a * b, 99);
        }
    }
    EXPECT_FALSE(game.played("error.mp3"));
}

// The operand limits put the largest sums at 18, 50 and 100, so only round 3 can ask for three
// digits.
INSTANTIATE_TEST_SUITE_P(Rounds, CalcRoundTest,
                         ::testing::Values(RoundCase{1, 7, "+", 9}, RoundCase{2, 11, "+-", 25},
                                           RoundCase{3, 15, "+-*/", 50}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- one box ---------------------------------------------------------------------------------

class CalcSpriteTest : public ::testing::Test {
  protected:
    // Declared before the box, so the driver is built first and destroyed last.
    GameDriver game{GameDriver::Options{.boot = false}};
    eng::RefPtr<CalcSprite> box = CalcSprite::create("whitebox_114x114_s.png");
};

TEST_F(CalcSpriteTest, AnsweredAndFailedExcludeEachOther) {
    box->setEquation(4, 3, CalcSprite::kAddition);
    // The call does more than report: it marks the box answered, which is why isFailed below is
    // refused and the box stays opaque.
    EXPECT_TRUE(box->isComplete());
    EXPECT_TRUE(box->isComplete()); // answered stays answered
    EXPECT_FALSE(box->isFailed());
    EXPECT_EQ(box->getOpacity(), 255);

    // A new equation clears the answered state, so the same box can be tried in the opposite
    // order.
    box->setEquation(4, 3, CalcSprite::kAddition);
    EXPECT_FALSE(box->isDone());
    // Failing hides the box and its label at once, and after that the box can no longer be
    // answered.
    EXPECT_TRUE(box->isFailed());
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_EQ(box->equationLabel()->getOpacity(), 0);
    EXPECT_FALSE(box->isComplete());
    EXPECT_FALSE(box->isDone());
}

struct TaskCase {
    int first, second, operation;
    const char* text;
    int result, leading;
    friend void PrintTo(const TaskCase& c, std::ostream* os) { *os << c.text; }
};

// Each case gets a fresh driver and box from the base fixture.
class CalcTaskTest : public CalcSpriteTest, public ::testing::WithParamInterface<TaskCase> {};

TEST_P(CalcTaskTest, ShowsTheTaskAndItsAnswer) {
    const TaskCase& c = GetParam();
    box->setEquation(c.first, c.second, c.operation);
    EXPECT_EQ(GameDriver::textOf(box->equationLabel()), c.text);
    EXPECT_EQ(box->getResult(), c.result);
    EXPECT_EQ(box->getResultFirstNumber(), c.leading);
    // In the middle of the box.
    EXPECT_EQ(box->equationLabel()->getPosition(), eng::Vec2(57, 57));
}

// "9*11" is named "9Times11": test names take letters and digits only.
std::string taskName(std::string_view task) {
    static constexpr std::pair<char, const char*> kWords[] = {
        {'+', "Plus"}, {'-', "Minus"}, {'*', "Times"}, {'/', "Over"}};
    std::string name;
    for (char c : task) {
        // Looks the character up among the four signs. Digits are not found and are copied as they
        // are, so "48/2" becomes "48Over2".
        auto word = std::find_if(std::begin(kWords), std::end(kWords), [c](auto& w) { return w.first == c; });
        name += word != std::end(kWords) ? std::string(word->second) : std::string(1, c);
    }
    return name;
}

// The cases cover the edges of the answers: 100 with three digits and lead 1, zero whose lead is
// 0, the largest product 99, and quotients of one and two digits.
INSTANTIATE_TEST_SUITE_P(Tasks, CalcTaskTest,
                         ::testing::Values(TaskCase{50, 50, CalcSprite::kAddition, "50+50", 100, 1},
                                           TaskCase{7, 7, CalcSprite::kSubtraction, "7-7", 0, 0},
                                           TaskCase{9, 11, CalcSprite::kMultiplication, "9*11", 99, 9},
                                           TaskCase{9, 3, CalcSprite::kDivision, "9/3", 3, 3},
                                           TaskCase{48, 2, CalcSprite::kDivision, "48/2", 24, 2}),
                         [](const auto& info) { return taskName(info.param.text); });

} // namespace
} // namespace calc
