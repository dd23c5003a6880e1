// Every finished attempt kept, and the history screen that shows them.
#include <sqlite3.h>

#include "HostCalls.h"
#include "LevelFlow/DropMenu.h"
#include "MenuStage.h"
#include "Menus/HistoryMenu.h"
#include "engine/AttemptLog.h"
#include "engine/store/SqliteStore.h"
#include "support/bots/BoxRunBot.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"

namespace menus {
namespace {

using test::GameDriver;
using Trend = LevelHistory::Trend;

// --- the trend ---------------------------------------------------------------------------

struct TrendCase {
    // Doubles as the test's name suffix through the lambda below, so it has to be unique in the
    // table and made of letters, digits or underscores, as googletest demands.
    const char* name;
    // Oldest first: {3, 3, 3, 1, 1, 1} with fewer being better reads as an improvement, so the
    // later entries are the recent ones.
    std::vector<int> results;
    bool lowerIsBetter;
    Trend trend;
    friend void PrintTo(const TrendCase& c, std::ostream* os) { *os << c.name; }
};

class TrendTest : public ::testing::TestWithParam<TrendCase> {};

// The window shrinks when there are fewer than ten results: both halves get the same size, at
// least three and at most five. Below six results there is no trend, and with an odd count the
// oldest one drops out.
TEST_P(TrendTest, LastFiveAgainstTheFiveBefore) {
    EXPECT_EQ(LevelHistory::trend(GetParam().results, GetParam().lowerIsBetter), GetParam().trend);
}

// Worked numbers: for seven results the leading 9 is left over and 0 is compared with 0, so
// Steady; counted in, it would have looked like progress. In the five percent case the halves
// average 100 and 101. Of the thirteen results the last ten are five 9s and five 5s, so Better,
// although the three oldest are 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrendTest,
    ::testing::Values(
        TrendCase{"NothingPlayed", {}, true, Trend::None},
        TrendCase{"OneAttemptHasNoTrend", {3}, true, Trend::None},
        // Two plays, 0 then 1 mistakes, once read "WORSE".
        TrendCase{"TwoAttemptsSayNothing", {0, 1}, true, Trend::None},
        TrendCase{"FiveAttemptsSayNothing", {0, 0, 1, 1, 1}, true, Trend::None},
        TrendCase{"FewerMistakesIsBetter", {3, 3, 3, 1, 1, 1}, true, Trend::Better},
        TrendCase{"MoreMistakesIsWorse", {0, 0, 0, 2, 2, 2}, true, Trend::Worse},
        TrendCase{"AHigherScoreIsBetter", {10, 12, 15, 19, 20, 25}, false, Trend::Better},
        TrendCase{"SevenAttemptsCompareThreeAndThree", {9, 0, 0, 0, 0, 0, 0}, true, Trend::Steady},
        TrendCase{"WithinFivePercentIsSteady",
                  {100, 100, 100, 100, 100, 103, 102, 101, 100, 99},
                  true,
                  Trend::Steady},
        TrendCase{"OnlyTheLastTenCount", {0, 0, 0, 9, 9, 9, 9, 9, 5, 5, 5, 5, 5}, true, Trend::Better}),
    [](const auto& info) { return std::string(info.param.name); });

// Skipped attempts show as skipped and stay out of the trend: their results
// were credited for a cheat, not played.
TEST(LevelHistorySummary, SkippedAttemptsAreMarkedAndLeftOutOfTheTrend) {
    // Six played attempts are the fewest that give a trend, so the three skips added next are the
    // only thing that could tip it.
    std::vector<eng::Attempt> rows(6, eng::Attempt{.level = 4, .result = 3, .kind = "mistakes", .stars = 3});
    for (int i = 0; i < 3; ++i)
        rows.push_back(
            eng::Attempt{.level = 4, .result = 0, .kind = "mistakes", .stars = 5, .skipped = true});
    // The last argument is how many levels are open; the summary list is indexed from zero, so
    // level 4 sits at index 3.
    auto levels = LevelHistory::summarise(
        rows, [](int) { return 0; }, 4);
    const LevelHistory::Summary& s = levels[3];
    // Skips do count as attempts: six played and three skipped make nine.
    EXPECT_EQ(s.attempts, 9);
    // The two lists run in parallel, one flag for each result. Checking the sizes first keeps
    // back() off an empty list and makes the flags line up with the results in the table.
    ASSERT_EQ(s.lastSkipped.size(), s.lastResults.size());
    EXPECT_EQ(std::count(s.lastSkipped.begin(), s.lastSkipped.end(), true), 3);
    EXPECT_TRUE(s.lastSkipped.back());
    // The played results are 3, 3, 3 against 3, 3, 3. Had the skips counted, the last four would
    // be 3, 0, 0, 0 against four 3s and read as Better.
    EXPECT_EQ(s.trend, Trend::Steady) << "three skips to 0 mistakes are no progress";
    const std::string table = LevelHistory::table(levels);
    // Cuts the row of level 4 out of the table so that a match cannot come from another part of
    // it. If the row is missing, find returns npos and substr throws, which also fails the test.
    const std::string line = table.substr(table.find("\n    4  "), 90);
    EXPECT_NE(line.find("3 3 3 3 3 3 0(skipped) 0(skipped) 0(skipped)"), std::string::npos) << table;

    // Too few played attempts beside the skips: no trend at all.
    rows.erase(rows.begin(), rows.begin() + 2);
    // Four played and three skipped remain. Seven would be enough for a trend, four are not, so
    // this fails if skips are counted towards the minimum.
    levels = LevelHistory::summarise(
        rows, [](int) { return 0; }, 4);
    EXPECT_EQ(levels[3].trend, Trend::None);
    // The gap between the 7 and the unit is the empty trend column. The five stars can only come
    // from the skipped rows, since the played ones have three.
    EXPECT_NE(LevelHistory::table(levels).find("    4  *****         7           mistakes"),
              std::string::npos)
        << LevelHistory::table(levels);
}

// Level 2 gets more attempts than the summary keeps, level 3 is open but unplayed and level 4 is
// locked, so one call covers three kinds of row.
TEST(LevelHistorySummary, ALevelNeverPlayedIsLockedOrEmptyNotAZero) {
    std::vector<eng::Attempt> rows(12, eng::Attempt{.level = 2, .result = 4, .kind = "mistakes", .stars = 3});
    // A different last result shows which end of the list is kept: after the cut to ten, the
    // newest must still be at the back.
    rows.back().result = 1;
    const auto levels = LevelHistory::summarise(
        rows, [](int) { return 0; }, 3);
    // There is an entry for each of the twenty levels, whether or not it has rows, so callers can
    // index by level.
    ASSERT_EQ(levels.size(), 20u);
    EXPECT_EQ(levels[0].attempts, 0);
    EXPECT_TRUE(levels[0].lastResults.empty());
    EXPECT_EQ(levels[1].attempts, 12);
    // The attempt count covers all twelve rows while the list of results stops at ten.
    EXPECT_EQ(levels[1].lastResults.size(), 10u);
    EXPECT_EQ(levels[1].lastResults.back(), 1);
    EXPECT_EQ(levels[1].bestStars, 3);
    EXPECT_TRUE(levels[2].unlocked);
    EXPECT_FALSE(levels[3].unlocked);
    const std::string table = LevelHistory::table(levels);
    EXPECT_NE(table.find("(locked)"), std::string::npos);
    EXPECT_NE(table.find("(not played yet)"), std::string::npos);
}

// --- attempts played through the game ------------------------------------------------------

class HistoryTest : public MenuTest {
  protected:
    // Hands out a copy of the log as it is now. Rows appended later do not show in it, so the test
    // asks again after each attempt.
    std::vector<eng::Attempt> attempts() { return eng::AttemptLog::shared().all(); }
    // An ASSERT in a helper leaves only the helper. If the result never shows, the test is marked
    // as failed but carries on with its next line.
    void waitResult() {
        ASSERT_TRUE(game->runUntil([&] { return test::resultShown(*game); }, 20));
        game->advance(8);
    }
};

// One player goes through three attempts in a row on level 5, and the log is read first from the
// engine and then through the screen, so a wrong number on the screen can be told from a wrong
// row.
TEST_F(HistoryTest, WonFailedAndSkippedAttemptsAreThreeRowsOnTheHistoryScreen) {
    startReturning();
    test::BoxRunBot bot(*game);
    ASSERT_TRUE(test::openLevel(*game, 5));

    // 1: won cleanly.
    ASSERT_TRUE(bot.playLevel());
    waitResult();
    ASSERT_EQ(attempts().size(), 1u);

    // 2: a drop over the edge, Restart, then won.
    ASSERT_TRUE(test::pressPanelButton(*game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForFlight());
    ASSERT_TRUE(bot.dropAt(GameDriver::screenRect(bot.platform()).size.width / 2));
    ASSERT_TRUE(test::waitForRoundFailed(*game));
    // The same button on the failed round retries it within the running attempt: the mistake is
    // kept and no row is written, which is why rows[1] has a result of 1 and the total stays at
    // three.
    ASSERT_TRUE(test::pressPanelButton(*game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.finish(3));
    waitResult();

    // 3: round 1 failed and skipped with the player's one cheat.
    ASSERT_TRUE(test::pressPanelButton(*game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.start());
    ASSERT_TRUE(bot.waitForFlight());
    ASSERT_TRUE(bot.dropAt(GameDriver::screenRect(bot.platform()).size.width / 2));
    ASSERT_TRUE(test::waitForRoundFailed(*game));
    // The first press only brings up the skip itself; the button that spends the cheat has to
    // become pressable before it is tapped.
    ASSERT_TRUE(test::pressPanelButton(*game, DropMenu::kSkipButton));
    ASSERT_TRUE(game->runUntil([&] { return pressable(DropMenu::sharedInstance()->skipRoundButton()); }, 4));
    game->tapNode(DropMenu::sharedInstance()->skipRoundButton());
    // Two rounds are left to play because the skip has settled round 1; after the restart above it
    // was three.
    ASSERT_TRUE(bot.finish(2));
    waitResult();

    const auto rows = attempts();
    ASSERT_EQ(rows.size(), 3u);
    for (const eng::Attempt& a : rows) {
        EXPECT_EQ(a.level, 5);
        EXPECT_EQ(a.kind, "mistakes");
        EXPECT_TRUE(a.lowerIsBetter);
        EXPECT_GT(a.finishedAt, 1700000000);
        // Three short rounds with their words and countdowns.
        EXPECT_GT(a.secondsPlayed, 10);
        EXPECT_LT(a.secondsPlayed, 60);
    }
    EXPECT_EQ(rows[0].result, 0);
    EXPECT_EQ(rows[0].stars, 5);
    EXPECT_TRUE(rows[0].award);
    EXPECT_FALSE(rows[0].skipped);
    // The failed drop costs the award though the level was won, and it must not mark the attempt
    // as skipped.
    EXPECT_EQ(rows[1].result, 1);
    EXPECT_FALSE(rows[1].award);
    EXPECT_FALSE(rows[1].skipped);
    EXPECT_TRUE(rows[2].skipped);
    EXPECT_FALSE(rows[2].award);

    // The statistics screen's HISTORY block, then the history screen.
    press(DropMenu::sharedInstance()->button(DropMenu::kMenuButton), 8);
    // The menu may not exist yet while this waits, so the null check has to come before the button
    // is asked for.
    ASSERT_TRUE(game->runUntil([&] { return levels() && pressable(levels()->commandButton(1)); }, 8));
    press(levels()->commandButton(1));
    openStats();
    press(stats()->historyButton());
    // Looked up inside the wait because the screen may not exist until the press has worked. The
    // pointer is kept for the rest of the test, so the screen has to outlive being closed.
    HistoryMenu* history = nullptr;
    ASSERT_TRUE(game->runUntil(
        [&] {
            history = HistoryMenu::sharedInstance();
            return history && pressable(history->backButton());
        },
        4));
    game->advance(1.5);
    EXPECT_EQ(history->statusText(5), "3 PLAYS");
    EXPECT_EQ(history->bars(5).size(), 3u);
    EXPECT_EQ(history->litDots(5), 5);
    // Three attempts, one of them skipped: too few for a trend. The skipped one's bar is hollow.
    EXPECT_EQ(history->trendText(5), "");
    // The tag is how a hollow bar is told from a filled one here. Comparing with a played bar as
    // well makes sure that the tag is not on both.
    EXPECT_NE(history->bars(5)[2]->getTag(), history->bars(5)[1]->getTag());
    EXPECT_EQ(history->bars(5)[2]->getTag(), HistoryMenu::kSkippedBarTag);
    // Level 5 is finished, so level 6 is open but has no rows, and level 7 is still locked. Both
    // have nothing to show, yet their texts must differ.
    EXPECT_EQ(history->statusText(6), "NOT PLAYED YET");
    EXPECT_EQ(history->statusText(7), "LOCKED");
    EXPECT_TRUE(history->bars(7).empty());
    EXPECT_TRUE(GameDriver::isShown(history->row(5)));

    // Back: the statistics screen again; there the back key leads on to the main menu.
    press(history->backButton());
    ASSERT_TRUE(game->runUntil([&] { return pressable(stats()->menuButton()); }, 4));
    EXPECT_FALSE(GameDriver::isShown(history->row(5)));
    press(stats()->historyButton());
    ASSERT_TRUE(game->runUntil([&] { return pressable(history->backButton()); }, 4));
    // The back key does the same as the back button and goes one screen up; it must not fall
    // through to the main menu.
    game->backKey();
    ASSERT_TRUE(game->runUntil([&] { return pressable(stats()->menuButton()); }, 4));
    EXPECT_FALSE(MainMenu::mainMenuIsVisible());
}

// The record is built in two steps, first through the store and then with plain SQLite, because
// the store's own interface is used only for keys here and the table has to be removed from
// outside.
TEST_F(HistoryTest, AnOldRecordWithoutTheTableGainsItAndKeepsItsKeys) {
    KeptDataDir dir;
    {
        // The inner scope closes the store before the file is opened a second time below.
        auto old = eng::SqliteStore::open(dir.str());
        old->setInt("levels3-stars-count", 4);
        old->setInt("cheatsState", 7);
        old->setString("awardState", std::string(200, 'l'));
    }
    {
        // As an older game left it: the record table alone.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / "player.sqlite").c_str(), &db), SQLITE_OK);
        // IF EXISTS makes this work whether or not opening the store has already created the
        // table.
        sqlite3_exec(db, "DROP TABLE IF EXISTS attempts", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    start({}, dir.str());
    game->advance(2);
    // The default of -1 differs from the stored values, so a lost key cannot pass for a kept one.
    EXPECT_EQ(game->record().getInt("levels3-stars-count", -1), 4);
    EXPECT_EQ(game->record().getInt("cheatsState", -1), 7);
    EXPECT_TRUE(attempts().empty());
    // An empty list alone would not prove that the table is there; a row that can be written and
    // found again does.
    eng::AttemptLog::shared().append(
        eng::Attempt{.level = 3, .finishedAt = 1, .result = 40, .kind = "seconds"});
    // The game is stopped first so that the row is read from the file it left behind and not from
    // its memory.
    stop();

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "player.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT level, result, kind FROM attempts", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 3);
    EXPECT_EQ(sqlite3_column_int(st, 1), 40);
    // The statement has to go before the connection: sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace
} // namespace menus
