// A record a player edited by hand, with values no game could have
// written: the menus show what the game can hold, sums do not overflow, a
// saved round outside 1..3 resumes as a real round, and the log says which
// keys were out of range.
#include "MenuStage.h"

#include <climits>

namespace menus {
namespace {

using HandEditedRecordTest = MenuTest;

void wildValues(eng::KeyValueStore& r) {
    r.setInt("levelsCount", INT_MAX);
    for (int level = 1; level <= 20; ++level)
        r.setInt(HostCalls::levelKey(HostCalls::kLevelStars, level), INT_MAX);
    r.setInt("cheatsState", INT_MAX);
    r.setInt("awardEye", INT_MAX);
    r.setInt("awardStar", INT_MAX);
    r.setInt("awardLight", INT_MIN);
    r.setInt("fbInvite", -5);
}

TEST_F(HandEditedRecordTest, TheLevelMenuShowsWhatTheGameCanHold) {
    startReturning(wildValues);
    openLevelMenu();
    EXPECT_NE(game->findText("POINTS: 50/50"), nullptr);
    EXPECT_EQ(HostCalls::getLevelsCount(), 20);
    EXPECT_EQ(HostCalls::addCheatsGetTotal(1), 10000); // 9999 + 1, no overflow
    EXPECT_EQ(HostCalls::awardsCount(1), 6);
    EXPECT_EQ(HostCalls::awardsCount(2), 8);
    EXPECT_EQ(HostCalls::awardsCount(3), 0);
    EXPECT_EQ(HostCalls::countInvitedFriends(), 0);
    EXPECT_TRUE(game->logged("\"levels1-stars-count\" holds 2147483647, outside 0..5"));
    EXPECT_EQ(game->countLogged("\"levels1-stars-count\" holds"), 1);
}

TEST_F(HandEditedRecordTest, TheStatisticsScreenShowsWhatTheGameCanHold) {
    startReturning(wildValues);
    openStats();
    game->advance(3.5);
    EXPECT_EQ(stats()->percentageLabel()->text(), "100%");
    EXPECT_TRUE(game->logged("\"awardLight\" holds -2147483648, outside 0..6"));
}

class SavedRoundTest : public MenuTest, public ::testing::WithParamInterface<int> {};

// A saved round the level does not have is no save: the level opens at its
// start, and the record heals.
TEST_P(SavedRoundTest, IsNoSave) {
    StandInLevels standIn{1};
    startReturning([](eng::KeyValueStore& r) {
        r.setBool(HostCalls::levelKey(HostCalls::kLevelSavePresent, 1), true);
        r.setInt(HostCalls::levelKey(HostCalls::kLevelCurRound, 1), GetParam());
        r.setInt(HostCalls::levelKey(HostCalls::kLevelMistakeCount, 1), INT_MIN);
    });
    openLevelMenu();
    openLevel(1);
    DropMenu::openLastSave(); // as every level does when it starts
    EXPECT_EQ(DropMenu::getCurrentRound(), 0);
    EXPECT_FALSE(game->record().getBool(HostCalls::levelKey(HostCalls::kLevelSavePresent, 1), false));
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, SavedRoundTest, ::testing::Values(-1, 0, 4, INT_MAX));

} // namespace
} // namespace menus
