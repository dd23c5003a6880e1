// The daily workouts kept beside the attempts: a day keeps the levels it was
// given first, a level is finished once, and the rows outlive the process.
#include "support/TempDir.h"

#include "engine/AttemptLog.h"
#include "engine/Log.h"
#include "engine/store/SqliteAttemptLog.h"
#include "engine/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

namespace {

using eng::WorkoutRow;

// What every log does with the days it is given.
void keepsDays(eng::AttemptLog& log) {
    // The second plan for the same day must change nothing: levels 5, 6 and 7 are missing from the
    // expected rows. The 2nd is planned last, so the check below also shows that rows come back by
    // day and not by time of planning.
    log.planWorkout("2027-01-04", {3, 1, 2});
    log.planWorkout("2027-01-04", {5, 6, 7});
    log.planWorkout("2027-01-02", {9});
    // The first finish counts: 2000 must not replace 1000. Level 8 was not planned for that day,
    // so finishing it must not add a row.
    log.finishWorkoutLevel("2027-01-04", 1, 1000);
    log.finishWorkoutLevel("2027-01-04", 1, 2000);
    log.finishWorkoutLevel("2027-01-04", 8, 3000);
    std::vector<WorkoutRow> rows = log.workouts();
    // The read-only test below runs this on a log that already holds 2027-01-03, so other days are
    // dropped before comparing. Within a day the levels keep the order given, 3, 1, 2, and are not
    // sorted.
    std::erase_if(rows, [](const WorkoutRow& r) { return r.day != "2027-01-02" && r.day != "2027-01-04"; });
    EXPECT_EQ(
        rows,
        (std::vector<WorkoutRow>{
            {"2027-01-02", 9, 0}, {"2027-01-04", 3, 0}, {"2027-01-04", 1, 1000}, {"2027-01-04", 2, 0}}));
}

TEST(WorkoutTable, InMemory) {
    eng::MemoryAttemptLog log;
    keepsDays(log);
}

TEST(WorkoutTable, InTheRecordFileAndReadBackByTheNextRun) {
    test::TempDir dir("workout");
    std::string file;
    {
        // The block ends both objects before the file is opened again, the log before the store it
        // was opened on.
        auto store = eng::SqliteStore::open(dir.str());
        file = store->path();
        auto log = eng::SqliteAttemptLog::open(*store);
        keepsDays(*log);
    }
    std::string why;
    auto again = eng::SqliteAttemptLog::openForReading(file, why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(again->workouts().size(), 4u);
    // The rows are levels 9, 3, 1, 2, so index 2 is the finished one.
    EXPECT_EQ(again->workouts()[2], (WorkoutRow{"2027-01-04", 1, 1000}));

    // A plain table for sqlite3: finished_at stays empty while to play.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT count(*) FROM workout WHERE finished_at IS NULL", -1, &st, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // Four rows less the one finished. The column is NULL where WorkoutRow gives 0.
    EXPECT_EQ(sqlite3_column_int(st, 0), 3);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST(WorkoutTable, AFileThatCannotBeWrittenKeepsTheDaysForTheSession) {
    test::TempDir dir("workout");
    std::string file;
    {
        auto store = eng::SqliteStore::open(dir.str());
        file = store->path();
        auto log = eng::SqliteAttemptLog::open(*store);
        log->planWorkout("2027-01-03", {4, 5});
    }
    std::vector<std::string> lines;
    eng::Log::setSink([&](const std::string& l) { lines.push_back(l); });
    std::string why;
    // A read-only connection: every write fails as on a locked-down disk.
    auto log = eng::SqliteAttemptLog::openForReading(file, why);
    ASSERT_TRUE(log) << why;
    // The row for level 5 came from the file, yet its finish has to show in this log although it
    // cannot be saved.
    log->finishWorkoutLevel("2027-01-03", 5, 700);
    keepsDays(*log);
    // The sink refers to the local lines, so it is taken off before the checks that may leave the
    // test early.
    eng::Log::setSink(nullptr);
    const auto rows = log->workouts();
    // One row for the 2nd, two for the 3rd read from the file, three for the 4th.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (WorkoutRow{"2027-01-02", 9, 0}));
    EXPECT_EQ(rows[1], (WorkoutRow{"2027-01-03", 4, 0}));
    EXPECT_EQ(rows[2], (WorkoutRow{"2027-01-03", 5, 700}));
    // Several writes fail above, but the log complains just once.
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& l) { return l.find("could not be written") != std::string::npos; }),
              1);
}

} // namespace
