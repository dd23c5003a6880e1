// What levels 4 and 12 share beyond the questions: a failed round played
// again shows as many red and as many green things, in another order.
#include <string>

#include "LevelFixture.h"
#include "support/bots/BlinkColorBot.h"
#include "support/bots/CalcColorBot.h"

namespace colourcount {
namespace {

// The fixture is the type parameter, so one test body runs on both levels, each with its own bot
// and level number. Because the base class depends on that parameter, the inherited open, game and
// bot are found only through this->.
template <class Fixture> class ColourCountLevelTest : public Fixture {};

using CountingLevels = ::testing::Types<levels::LevelFixture<test::CalcColorBot, 4>,
                                        levels::LevelFixture<test::BlinkColorBot, 12>>;

struct LevelNames {
    // The index is the place in CountingLevels: 0 gives Level4 and every other index Level12, so a
    // change to that list has to be matched here.
    template <class T> static std::string GetName(int i) { return i == 0 ? "Level4" : "Level12"; }
};

TYPED_TEST_SUITE(ColourCountLevelTest, CountingLevels, LevelNames);

TYPED_TEST(ColourCountLevelTest, ARepeatedRoundShowsAsManyOfEachColourInAnotherOrder) {
    this->open(2);
    this->bot.miscountInRound(1);
    ASSERT_TRUE(test::startFromPanel(this->game));
    ASSERT_TRUE(this->bot.playRound());
    // Counts and order are copied before the restart, since the same bot is read again after the
    // replay.
    const int red = this->bot.redSeen(), green = this->bot.greenSeen();
    const std::vector<bool> order = this->bot.order();
    ASSERT_TRUE(test::waitForRoundFailed(this->game));
    EXPECT_EQ(this->game.audio().effectCount("error.mp3"), 1);

    ASSERT_TRUE(test::pressPanelButton(this->game, DropMenu::kRestartButton));
    ASSERT_TRUE(this->bot.watch());
    EXPECT_EQ(this->bot.redSeen(), red);
    EXPECT_EQ(this->bot.greenSeen(), green);
    EXPECT_NE(this->bot.order(), order);
    EXPECT_TRUE(this->bot.answer());
}

} // namespace
} // namespace colourcount
