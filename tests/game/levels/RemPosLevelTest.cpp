// Level 14's own rules: what taps do in each phase, the boxes and places of
// each round (also when a saved attempt is reopened), pausing and restarting,
// and taps made while the go sign still plays.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "RemPosFixture.h"
#include "engine/Log.h"

namespace rempos {
namespace {

using test::GameDriver;
using test::RemPosBot;

constexpr double kFrame = GameDriver::kFrame;
// The go animation; the level frame accepts reports only after it.
constexpr double kGoLength = 24 * 0.033;

TEST_F(RemPosTest, TapsDuringTheDemonstrationDoNothing) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    // Round 1 has seven boxes, so this waits for the full set before tapping any of them.
    ASSERT_TRUE(game.runUntil([&] { return bot.shownBoxes().size() == 7; }, 5));
    // While the boxes fade in, grey...
    for (eng::Node* box : bot.shownBoxes())
        bot.tapBox(box);
    ASSERT_TRUE(bot.watchDemonstration());
    // ...and once all of them are red, before the answer phase opens.
    for (eng::Node* box : bot.order())
        bot.tapBox(box);
    EXPECT_EQ(blockLogs(), 0);
    EXPECT_FALSE(game.played("error.mp3"));
    for (eng::Node* box : bot.order())
        EXPECT_TRUE(RemPosBot::isRed(box));

    // The ignored taps must leave the round winnable: a normal answer still leads to the next
    // demonstration, which has nine boxes where round 1 had seven.
    ASSERT_TRUE(bot.waitForGo());
    ASSERT_TRUE(bot.answer());
    ASSERT_TRUE(bot.watchDemonstration());
    EXPECT_EQ(bot.order().size(), 9u);
}

TEST_F(RemPosTest, RetappingGreenBoxesAndTapsAfterTheLastAreNoMistakes) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    ASSERT_TRUE(bot.watchDemonstration());
    ASSERT_TRUE(bot.waitForGo());
    // One second outlasts the go sign (24 * 0.033 = 0.792 s), so the taps here fall in the
    // ordinary answer phase, unlike those of the two tests at the end.
    game.advance(1);
    ASSERT_TRUE(bot.answer(3));

    bot.tapBox(bot.order()[0]);
    bot.tapBox(bot.order()[2]);
    game.frames(2);
    // Three answers and two repeated taps make five lines: a green box still logs a tap, it just
    // isn't judged as a mistake.
    EXPECT_EQ(blockLogs(), 5);
    EXPECT_TRUE(RemPosBot::isGreen(bot.order()[0]));
    EXPECT_FALSE(game.played("error.mp3"));

    ASSERT_TRUE(bot.answer());
    // Taken after the round's last answer. Unlike a green box in an open round, a locked box logs
    // nothing, so the count must not move.
    const int logged = blockLogs();
    // The last box locked them all.
    for (eng::Node* box : bot.order())
        bot.tapBox(box);
    EXPECT_EQ(blockLogs(), logged);
    for (TouchableSprite* box : allBoxes())
        EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(game.played("error.mp3"));

    ASSERT_TRUE(bot.watchDemonstration());
    EXPECT_EQ(bot.order().size(), 9u);
}

struct RoundCase {
    int round;
    std::vector<std::pair<int, int>> places; // offsets from the screen centre
    // GoogleTest finds this by argument-dependent lookup and prints "round 2" for a failing case
    // instead of the raw bytes of the struct.
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

// RemPosTest already brings in the GoogleTest base class, so only the parameter interface is added
// here.
class RemPosRoundTest : public RemPosTest, public ::testing::WithParamInterface<RoundCase> {};

// Round 1 on a fresh record; rounds 2 and 3 by reopening a saved attempt.
TEST_P(RemPosRoundTest, BoxesAndPlacesOfTheRound) {
    const RoundCase& c = GetParam();
    open(c.round);
    if (c.round > 1) {
        ASSERT_TRUE(waitAtRest(menu().button(DropMenu::kPlayButton)));
        EXPECT_NE(game.findText(eng::format("LEVEL 14 : ROUND %d", c.round)), nullptr);
    }
    ASSERT_TRUE(bot.startFromPanel());
    ASSERT_TRUE(bot.watchDemonstration());

    const eng::Vec2 centre(game.windowSize().width / 2, game.windowSize().height / 2);
    std::vector<std::pair<int, int>> seen;
    // Offsets from the centre are rounded to whole numbers so that they compare exactly with the
    // table: a box 106 left of the centre gives -106 even with a small float error.
    for (eng::Vec2 p : bot.orderPlaces())
        seen.emplace_back(static_cast<int>(std::lround(p.x - centre.x)),
                          static_cast<int>(std::lround(p.y - centre.y)));
    std::vector<std::pair<int, int>> expected = c.places;
    // The order of the demonstration is not under test, so both lists are sorted. They stay
    // vectors, not sets, so a place used twice would still show as a difference.
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    // Every place of the round's table once.
    EXPECT_EQ(seen, expected);

    ASSERT_TRUE(bot.waitForGo());
    game.advance(kGoLength);
    // The boxes beyond the round's count stay hidden and locked.
    std::vector<TouchableSprite*> boxes = allBoxes();
    // Ten is the count of the largest round. Round 1 leaves three boxes hidden, round 2 leaves one
    // and round 3 none, so in round 3 the tapping loop below has nothing to tap.
    ASSERT_EQ(boxes.size(), 10u);
    for (TouchableSprite* box : boxes) {
        bool inPlay = std::find(bot.order().begin(), bot.order().end(), box) != bot.order().end();
        // The qualified call asks Node itself and bypasses any override in TouchableSprite.
        EXPECT_EQ(box->Node::isVisible(), inPlay);
        EXPECT_EQ(box->isEnabled(), inPlay);
    }
    // A tap where a hidden box waits does nothing.
    for (TouchableSprite* box : boxes) {
        if (box->Node::isVisible())
            continue;
        const eng::Vec2 at = GameDriver::screenCentre(box);
        // A hidden box may wait close to a place in play. A tap nearer than 110 to a shown box
        // could land on that box and be judged as an answer, so such hidden boxes are left out.
        bool overPlayedBox = std::any_of(bot.orderPlaces().begin(), bot.orderPlaces().end(),
                                         [&](eng::Vec2 p) { return (p - at).length() < 110; });
        if (!overPlayedBox)
            bot.tapBox(box);
    }
    game.frames(2);
    EXPECT_EQ(blockLogs(), 0);
    EXPECT_FALSE(game.played("error.mp3"));
    ASSERT_TRUE(bot.answer());
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, RemPosRoundTest,
    ::testing::Values(
        RoundCase{1, {{-318, 53}, {-106, 53}, {106, 53}, {318, 53}, {-212, -51}, {0, -51}, {212, -51}}},
        RoundCase{2,
                  {{-190, 0},
                   {-132, 131},
                   {0, 186},
                   {131, 131},
                   {188, 0},
                   {130, -129},
                   {0, -186},
                   {-133, -129},
                   {0, 0}}},
        RoundCase{3,
                  {{0, 235},
                   {-106, 129},
                   {106, 129},
                   {-212, 23},
                   {0, 23},
                   {212, 23},
                   {-106, -83},
                   {106, -83},
                   {-212, -189},
                   {212, -189}}}),
    [](const ::testing::TestParamInfo<RoundCase>& info) {
        // Becomes the last part of the test's name, as in "/Round2". GoogleTest accepts only
        // letters, digits and underscores here.
        return "Round" + std::to_string(info.param.round);
    });

TEST_F(RemPosTest, PausingTheDemonstrationKeepsItsSpacing) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    std::map<const eng::Node*, double> redAt;
    double pausedAt = -1, resumedAt = -1;
    // Stamps each event the first time it is seen, so it has to run after every step; a stamp can
    // then be about a frame late. A time of -1 means not seen yet.
    auto look = [&] {
        for (eng::Node* box : bot.shownBoxes())
            if (RemPosBot::isRed(box) && !redAt.count(box))
                redAt[box] = game.now();
        if (pausedAt < 0 && game.logged("Pause RemPosLevel"))
            pausedAt = game.now();
        if (resumedAt < 0 && game.logged("Resume RemPosLevel"))
            resumedAt = game.now();
    };
    // Looks between press and release too, so that a change caused by the press gets its own stamp
    // and not that of the release.
    auto tapLooking = [&](eng::Vec2 p) {
        game.press(p);
        look();
        game.release(p);
        look();
    };
    // Steps one frame at a time so that look() misses none, and returns whether the condition
    // holds at the end.
    auto stepUntil = [&](const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds && !done(); t += kFrame) {
            game.frames(1);
            look();
        }
        return done();
    };

    ASSERT_TRUE(stepUntil([&] { return redAt.size() == 3; }, 10));
    tapLooking(GameDriver::screenCentre(menu().triangle()));
    // A condition that is never met makes this a plain wait of 2.5 s that keeps looking. It leaves
    // room for the pause of more than 2 s asserted below.
    stepUntil([] { return false; }, 2.5);
    // Below the panel lies the tap catcher: the round carries on.
    tapLooking({game.windowSize().width / 2, 40});
    ASSERT_TRUE(stepUntil([&] { return game.played("go.mp3"); }, 10));

    ASSERT_GT(pausedAt, 0);
    ASSERT_GT(resumedAt, pausedAt + 2);
    const double paused = resumedAt - pausedAt;
    std::vector<double> times;
    for (auto& [box, t] : redAt)
        times.push_back(t);
    // The map is ordered by node address, not by time, so the stamps must be sorted before
    // neighbours are compared.
    std::sort(times.begin(), times.end());
    ASSERT_EQ(times.size(), 7u);
    for (size_t i = 1; i < times.size(); ++i) {
        // Boxes turn red 0.4 s apart, and only the gap that holds the pause grows by its length.
        // With a box red at 2.0, a pause from 2.1 to 4.5 and the next box at 4.8, the gap is 0.4 +
        // 2.4 = 2.8 s.
        double expected = 0.4 + (times[i - 1] < pausedAt && pausedAt < times[i] ? paused : 0);
        EXPECT_NEAR(times[i] - times[i - 1], expected, 3 * kFrame)
            << "between boxes " << i - 1 << " and " << i;
    }
    double goAt = -1;
    for (const eng::SoundEvent& e : game.audio().events())
        if (e.what == "effect" && e.file == "go.mp3")
            goAt = e.time;
    EXPECT_NEAR(goAt - times.back(), 1.5, 2 * kFrame);
}

struct RestartCase {
    const char* name;
    bool inAnswerPhase;
    friend void PrintTo(const RestartCase& c, std::ostream* os) { *os << c.name; }
};

class RemPosPauseRestartTest : public RemPosTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RemPosPauseRestartTest, RestartFromThePauseMenuReplaysTheSamePattern) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    if (GetParam().inAnswerPhase) {
        ASSERT_TRUE(bot.watchDemonstration());
        ASSERT_TRUE(bot.waitForGo());
        game.advance(kGoLength);
        ASSERT_TRUE(bot.answer(2));
    } else {
        ASSERT_TRUE(bot.watchDemonstration(20, 3));
    }
    // A copy, because the bot reads the places anew when it watches the replay.
    const std::vector<eng::Vec2> before = bot.orderPlaces();

    ASSERT_TRUE(pullPanelDown());
    ASSERT_TRUE(game.logged("Pause RemPosLevel"));
    ASSERT_TRUE(pressButton(DropMenu::kRestartButton));
    ASSERT_TRUE(bot.watchDemonstration());
    ASSERT_EQ(bot.order().size(), 7u);
    // Compares only as many places as were seen before the restart, which can be fewer than seven
    // if the demonstration was cut short. The size check above keeps std::equal from reading past
    // the end of the new list.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), bot.orderPlaces().begin()));
    ASSERT_TRUE(bot.waitForGo());
    ASSERT_TRUE(bot.answer());
    ASSERT_TRUE(bot.watchDemonstration());
    EXPECT_EQ(bot.order().size(), 9u);
    // Restarting from the pause menu begins the round anew without resuming the old one, so this
    // line must not appear anywhere in the log.
    EXPECT_FALSE(game.logged("Resume RemPosLevel"));
}

INSTANTIATE_TEST_SUITE_P(Phases, RemPosPauseRestartTest,
                         ::testing::Values(RestartCase{"Demonstration", false},
                                           RestartCase{"AnswerPhase", true}),
                         [](const ::testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

// The boxes open with the go sign, but the level frame takes reports only once
// it has played: taps in between still count.
TEST_F(RemPosTest, AWrongTapWhileGoPlaysStillFailsTheRound) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    ASSERT_TRUE(bot.watchDemonstration());
    ASSERT_TRUE(bot.waitForGo());
    const double goSeen = game.now();
    // The second box of the order, tapped first, is the wrong answer.
    bot.tapBox(bot.order()[1]);
    // Proves that the tap fell within the 0.792 s of the go sign; a later one would not exercise
    // this case.
    ASSERT_LT(game.now() - goSeen, kGoLength);
    EXPECT_TRUE(game.played("error.mp3"));

    ASSERT_TRUE(waitAtRest(menu().button(DropMenu::kRestartButton)));
    eng::Node* title = game.findText("ROUND FAILED!");
    ASSERT_NE(title, nullptr);
    // A node can exist without being on screen, so finding the text is not enough.
    EXPECT_TRUE(GameDriver::isShown(title));
}

TEST_F(RemPosTest, ARoundAnsweredWhileGoPlaysStillCompletes) {
    open();
    ASSERT_TRUE(bot.startFromPanel());
    ASSERT_TRUE(bot.watchDemonstration());
    ASSERT_TRUE(bot.waitForGo());
    const double goSeen = game.now();
    ASSERT_TRUE(bot.answer());
    // All seven taps have to fit into the 0.792 s, or the round would have been completed after
    // the sign and not during it.
    ASSERT_LT(game.now() - goSeen, kGoLength);

    ASSERT_TRUE(bot.watchDemonstration());
    EXPECT_EQ(bot.order().size(), 9u);
    // The saved attempt has moved on to round 2, so the early completion reached the record as
    // well as the screen.
    EXPECT_EQ(game.record().getInt("levels14-curRound", 0), 2);
}

} // namespace
} // namespace rempos
