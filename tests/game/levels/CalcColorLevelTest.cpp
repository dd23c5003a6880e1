// Level 4's own rules: the boxes of each round and how they fall, and a
// count half typed when the pause menu comes down.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CalcColorFixture.h"
#include "LoggedCounts.h"

namespace calccolor {
namespace {

using levels::loggedCounts;
using test::GameDriver;

struct Sighting {
    double firstSeen = -1;
    double reachedBottom = -1;
    eng::Vec2 first;
};

// --- the boxes of each round -------------------------------------------------------------

struct RoundCase {
    int round;
    std::set<int> boxCounts;
    double fall, step; // base seconds
    friend void PrintTo(const RoundCase& c, std::ostream* os) { *os << "round " << c.round; }
};

class CalcColorRoundTest : public CalcColorTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(CalcColorRoundTest, BoxesFallOneAfterAnotherThroughTheWholeScreen) {
    const RoundCase& c = GetParam();
    open(c.round);
    ASSERT_TRUE(test::startFromPanel(game));
    const eng::Size win = game.windowSize();
    std::map<eng::Node*, Sighting> seen;
    std::vector<eng::Node*> launches;
    int red = 0, green = 0;
    double questionAt = -1;
    ASSERT_TRUE(game.runUntil(
        [&] {
            for (eng::Node* box : bot.boxesInSight()) {
                Sighting& s = seen[box];
                const eng::Vec2 at = GameDriver::screenCentre(box);
                if (s.firstSeen < 0) {
                    s = {game.now(), -1, at};
                    launches.push_back(box);
                    ++(box->getColor() == eng::Color3(0, 200, 0) ? green : red);
                }
                if (s.reachedBottom < 0 && at.y <= -51 + 0.01f)
                    s.reachedBottom = game.now();
            }
            const eng::Node* q = game.findText(bot.redQuestion());
            if (questionAt < 0 && q && GameDriver::isShown(q))
                questionAt = game.now();
            return bot.questionShown(bot.redQuestion());
        },
        120));

    EXPECT_TRUE(c.boxCounts.count(static_cast<int>(launches.size()))) << launches.size() << " boxes";
    int loggedRed = -1, loggedGreen = -1;
    ASSERT_TRUE(loggedCounts(game, loggedRed, loggedGreen));
    EXPECT_EQ(loggedRed, red);
    EXPECT_EQ(loggedGreen, green);

    const double slack = 2 * GameDriver::kFrame;
    double lastBottom = 0;
    for (size_t i = 0; i < launches.size(); ++i) {
        SCOPED_TRACE(i);
        const Sighting& s = seen[launches[i]];
        // From just above the top edge to just below the bottom one.
        EXPECT_GT(s.first.y, win.height + 51 - 10);
        EXPECT_GE(s.first.x, 55);
        EXPECT_LE(s.first.x, win.width - 55);
        ASSERT_GE(s.reachedBottom, 0);
        const double fall = s.reachedBottom - s.firstSeen;
        EXPECT_GE(fall, c.fall * 0.75 - slack);
        EXPECT_LE(fall, c.fall * 1.25 + slack);
        if (i > 0) {
            const double gap = s.firstSeen - seen[launches[i - 1]].firstSeen;
            EXPECT_GE(gap, c.step * 0.75 - slack);
            EXPECT_LE(gap, c.step * 1.25 + slack);
        }
        lastBottom = std::max(lastBottom, s.reachedBottom);
    }
    // The question waits until the last box has gone.
    EXPECT_GE(questionAt, lastBottom + 1.0 - slack);
}

INSTANTIATE_TEST_SUITE_P(Rounds, CalcColorRoundTest,
                         ::testing::Values(RoundCase{1, {11}, 4.0, 1.5}, RoundCase{2, {16, 17}, 3.0, 1.0},
                                           RoundCase{3, {21, 22}, 4.0, 0.5}),
                         [](const auto& info) { return "Round" + std::to_string(info.param.round); });

// --- a count half typed under the pause menu --------------------------------------------------------

// A round-3 round has more than nine boxes of at least one colour; the red
// count of this seed has two digits.
class CalcColorTwoDigitTest : public CalcColorTest {
  protected:
    void typeFirstDigit() {
        open(3);
        ASSERT_TRUE(test::startFromPanel(game));
        ASSERT_TRUE(bot.watch());
        ASSERT_GE(bot.redSeen(), 10);
        bot.typeNumber(bot.redSeen() / 10);
        game.advance(0.5);
        ASSERT_TRUE(test::pullPanelDown(game));
        EXPECT_TRUE(game.logged("Pause CalcColorLevel"));
    }
};

TEST_F(CalcColorTwoDigitTest, TheWaitForTheSecondDigitStandsStillUnderThePauseMenu) {
    typeFirstDigit();
    game.advance(3);
    ASSERT_TRUE(test::startFromPanel(game));
    ASSERT_TRUE(game.runUntil([&] { return game.logged("Resume CalcColorLevel"); }, 3));
    // Well over the wait since the first digit, but most of it was paused.
    bot.typeNumber(bot.redSeen() % 10);
    game.advance(0.5);
    EXPECT_FALSE(game.played("error.mp3"));
    EXPECT_EQ(game.audio().effectCount("beep1.mp3"), 1);
}

TEST_F(CalcColorTwoDigitTest, RestartFromThePauseMenuForgetsTheHalfTypedCount) {
    typeFirstDigit();
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.playRound());
    EXPECT_FALSE(game.played("error.mp3"));
    EXPECT_TRUE(game.runUntil([&] { return test::resultShown(game); }, 10));
}

} // namespace
} // namespace calccolor
