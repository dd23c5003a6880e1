// Level 6's own rules: which taps find a number, where the numbers lie in
// each round and on a replay, what the clock running out leaves, a found
// number's pulse under the pause menu, and a round finished while the go
// sign still plays.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "FindNumFixture.h"
#include "engine/Log.h"

namespace findnum {
namespace {

using test::FindNumBot;
using test::GameDriver;

// Where a number lies, as an offset of its block from the screen centre
// (the number is drawn 3 right of and 4 below its block's centre).
std::map<int, std::pair<int, int>> placesOf(const GameDriver& game, const FindNumBot& bot) {
    const eng::Vec2 centre(game.windowSize().width / 2, game.windowSize().height / 2);
    std::map<int, std::pair<int, int>> out;
    for (const auto& [value, number] : bot.shownNumbers()) {
        const eng::Vec2 p = GameDriver::screenCentre(number) - centre;
        out[value] = {static_cast<int>(std::lround(p.x - 3)), static_cast<int>(std::lround(p.y + 4))};
    }
    return out;
}

TEST_F(FindNumTest, OnlyTheNextNumberIsFoundAndEveryOtherTapSoundsAnError) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_EQ(bot.waitForNumbers(), 20);
    game.advance(1); // the clock runs
    ASSERT_TRUE(bot.findNumbers(1, 1));
    auto numbers = bot.shownNumbers();
    // The first number found has no previous one to put back.
    EXPECT_TRUE(FindNumBot::isRed(numbers[1]));
    EXPECT_EQ(game.audio().effectCount("red_dot.mp3"), 1);
    ASSERT_TRUE(bot.findNumbers(2, 2));
    game.advance(0.35);
    // The one found before goes back to black and its size.
    EXPECT_TRUE(FindNumBot::isBlack(numbers[1]));
    EXPECT_FLOAT_EQ(numbers[1]->getScale(), 1.0f);
    EXPECT_TRUE(FindNumBot::isRed(numbers[2]));

    // A number found already, the one just found, and one further on.
    for (int wrong : {1, 2, 7}) {
        bot.tapNumber(wrong);
        game.frames(2);
    }
    EXPECT_EQ(game.audio().effectCount("error.mp3"), 3);
    EXPECT_EQ(game.audio().effectCount("red_dot.mp3"), 2);
    EXPECT_TRUE(FindNumBot::isBlack(numbers[1]));
    EXPECT_TRUE(FindNumBot::isRed(numbers[2]));
    EXPECT_TRUE(FindNumBot::isBlack(numbers[7]));

    // Wrong taps cost only time: the round goes on from 3.
    ASSERT_TRUE(bot.findNumbers(3, 20));
    ASSERT_TRUE(bot.waitForRoundWon(0));
    EXPECT_FALSE(game.played("mistake.mp3"));
}

class FindNumRoundTest : public FindNumTest, public ::testing::WithParamInterface<int> {};

// Round 1 on a fresh record; rounds 2 and 3 by reopening a saved attempt.
TEST_P(FindNumRoundTest, EveryPlaceOfTheRoundHoldsOneNumber) {
    const int round = GetParam();
    open(round);
    ASSERT_TRUE(bot.start());
    const int count = bot.waitForNumbers();
    ASSERT_EQ(count, FindNumLevel::diffIncrease[round - 1]);

    std::set<std::pair<int, int>> expected;
    for (int i = 0; i < count; ++i) {
        const int* p = round == 1   ? FindNumLevel::pos1[i]
                       : round == 2 ? FindNumLevel::pos2[i]
                                    : FindNumLevel::pos3[i];
        expected.insert({p[0], p[1]});
    }
    std::set<std::pair<int, int>> seen;
    for (const auto& [value, place] : placesOf(game, bot))
        seen.insert(place);
    EXPECT_EQ(seen, expected);

    // The wall and glow of the round.
    const auto walls = game.findAll([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name.rfind("level_5_background", 0) == 0 &&
               GameDriver::isShown(s);
    });
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(walls[0])->frame()->name,
              eng::format("level_5_background%d.png", round));
    const eng::Node* glow = game.find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name == "center_burn.png";
    });
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getOpacity(), FindNumLevel::bgOpacity[round - 1]);

    ASSERT_TRUE(bot.findNumbers(1, count));
}

INSTANTIATE_TEST_SUITE_P(Rounds, FindNumRoundTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Round" + std::to_string(info.param);
                         });

// Every number can be tapped where it is drawn: none lies where the level
// frame's triangle takes the touch and pulls the panel down instead.
TEST_F(FindNumTest, NoNumberLiesUnderThePanelTriangle) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForNumbers() > 0);
    const eng::Vec2 centre(game.windowSize().width / 2, game.windowSize().height / 2);
    struct Table {
        const int (*places)[2];
        int count;
    };
    for (const Table& t :
         {Table{FindNumLevel::pos1, 20}, Table{FindNumLevel::pos2, 35}, Table{FindNumLevel::pos3, 50}}) {
        for (int i = 0; i < t.count; ++i) {
            eng::Touch touch;
            // The number is drawn 3 right of and 4 below its block's centre.
            touch.location = centre + eng::Vec2(static_cast<float>(t.places[i][0] + 3),
                                                static_cast<float>(t.places[i][1] - 4));
            EXPECT_FALSE(menu().triangle()->containsTouchLocation(touch))
                << "place " << i << " of " << t.count << ": " << t.places[i][0] << ", " << t.places[i][1];
        }
    }
}

// The clock runs out in round 1: the numbers stop answering, and Restart
// brings every number back to the place it had.
TEST_F(FindNumTest, ATimeOutStopsTheNumbersAndTheReplayKeepsThePlaces) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_EQ(bot.waitForNumbers(), 20);
    const auto places = placesOf(game, bot);
    ASSERT_TRUE(bot.findNumbers(1, 4));
    ASSERT_TRUE(game.runUntil(
        [&] {
            const eng::Node* clock = game.findText("00:00");
            return clock && GameDriver::isShown(clock);
        },
        45));
    // From the moment the clock shows nothing left, the numbers no longer answer.
    const int before = game.countLogged("Block ");
    bot.tapNumber(5);
    game.frames(2);
    EXPECT_EQ(game.countLogged("Block "), before);
    EXPECT_EQ(game.audio().effectCount("red_dot.mp3"), 4);
    ASSERT_TRUE(test::waitForRoundFailed(game));

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_EQ(bot.waitForNumbers(), 20);
    EXPECT_EQ(placesOf(game, bot), places);
    for (const auto& [value, number] : bot.shownNumbers())
        EXPECT_TRUE(FindNumBot::isBlack(number)) << value;
    ASSERT_TRUE(bot.findNumbers(1, 20));
    ASSERT_TRUE(bot.waitForRoundWon(0));
}

// A found number pulses until the next one is found; the pause menu holds it
// still, and after it the round goes on.
TEST_F(FindNumTest, APulsingNumberStandsStillUnderThePauseMenu) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_EQ(bot.waitForNumbers(), 20);
    ASSERT_TRUE(bot.findNumbers(1, 3));
    game.advance(0.4);
    eng::Node* three = bot.shownNumbers()[3];
    EXPECT_NE(three->getScale(), 1.0f);
    ASSERT_TRUE(test::pullPanelDown(game));
    const float scale = three->getScale();
    game.advance(2);
    EXPECT_FLOAT_EQ(three->getScale(), scale);

    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kPlayButton));
    game.advance(1.5);
    ASSERT_TRUE(game.logged("Resume FindNumLevel"));
    EXPECT_NE(three->getScale(), scale);
    ASSERT_TRUE(bot.findNumbers(4, 20));
    ASSERT_TRUE(bot.waitForRoundWon(0));
}

// The numbers answer from the moment the go sign starts; a round finished
// before it has played is still completed once the round runs.
TEST_F(FindNumTest, ARoundFinishedWhileGoPlaysIsStillCompleted) {
    open();
    ASSERT_TRUE(bot.start());
    ASSERT_EQ(bot.waitForNumbers(), 20);
    const double goSeen = game.now();
    const auto numbers = bot.shownNumbers();
    for (const auto& [value, number] : numbers)
        game.tap(GameDriver::screenCentre(number));
    EXPECT_LT(game.now() - goSeen, 24 * 0.033);
    EXPECT_EQ(game.audio().effectCount("red_dot.mp3"), 20);
    EXPECT_FALSE(game.played("perfect.mp3"));
    ASSERT_TRUE(bot.waitForRoundWon(0));
    ASSERT_TRUE(game.runUntil([&] { return game.record().getInt("levels6-curRound", 0) == 2; }, 5));
    EXPECT_EQ(game.record().getInt("levels6-finishResult", -1), 0);
}

} // namespace
} // namespace findnum
