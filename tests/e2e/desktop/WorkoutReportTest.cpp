// zintara --workout and --today, read back by a small script.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "History/Calendar.h"
#include "History/LevelHistory.h"
#include "ProgramRun.h"
#include "engine/AttemptLog.h"
#include "support/GameDriver.h"

namespace {

using desktoptest::runProgram;
using desktoptest::ScratchDir;

// Reads the report as another program would and prints what it found, one
// item a line; anything that does not fit the format fails it.
const char* kReader = "import re, sys\n"
                      "lines = sys.stdin.read().splitlines()\n"
                      "head = re.fullmatch(r'(\\d{4}-\\d{2}-\\d{2}) streak (\\d+)', lines[0])\n"
                      "assert head, lines[0]\n"
                      "print(head.group(1), head.group(2))\n"
                      "for line in lines[1:]:\n"
                      "    m = re.fullmatch(r'level (\\d+) (.+) \\((memory|attention|counting|reaction)\\) "
                      "(done|to play)', line)\n"
                      "    assert m, line\n"
                      "    print(m.group(1), m.group(3), m.group(4))\n";

// Writes the reader script and the report into the scratch directory and runs python3 on them.
// What comes back is either the reader's lines, such as "2 attention done", or a text starting
// with "failed: ". The reader's error output is merged in, so when a line doesn't fit the format,
// the assertion naming it shows up in the test's message.
std::string readBack(const ScratchDir& dir, const std::string& report) {
    const std::string script = dir.write("read.py", kReader);
    const std::string input = dir.write("report.txt", report);
    FILE* pipe = popen(("python3 " + script + " < " + input + " 2>&1").c_str(), "r");
    if (!pipe)
        return "failed: no python3";
    std::string out;
    char buf[512];
    size_t n;
    // The pipe is drained to its end before pclose, which waits for the reader to exit and gives
    // its status; a failed assert in the script makes that nonzero.
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    return pclose(pipe) == 0 ? out : "failed: " + out;
}

TEST(WorkoutReport, TodaysLevelsAndTheStreakReadBack) {
    ScratchDir dir;
    // A day number, so day - 1 below is 2027-01-03, the same day the log entries name as text.
    const int day = *Calendar::parse("2027-01-04");
    {
        // Fixes this process's clock at 10:00 on the day. The program run further down is a
        // separate process and gets its day from --today instead.
        Calendar::setClock([day] { return Calendar::moment(day, 10, 0); });
        test::GameDriver::Options o;
        o.dataDir = dir.str();
        test::GameDriver game(o);
        game.record().setInt("levelsCount", 3);
        // Yesterday's workout was done.
        auto& log = eng::AttemptLog::shared();
        // A plan of one level, finished at 20:00 that same day, is a whole workout done; it is
        // what makes the streak 1 in the report for the 4th.
        log.planWorkout("2027-01-03", {1});
        log.finishWorkoutLevel("2027-01-03", 1, Calendar::moment(day - 1, 20, 0));
        game.advance(3);
        // Level 2 finished this morning.
        LevelHistory::recordFinished(eng::Attempt{.level = 2, .kind = "mistakes", .stars = 4});
        // The clock is set through a static call and would outlast the game, so the fixed day is
        // taken away here.
        Calendar::setClock({});
    }
    // Run only after the block above has closed, when the game that wrote to this directory has
    // been destroyed.
    auto report = runProgram("--workout --today 2027-01-04 --data-dir " + dir.str());
    ASSERT_EQ(report.status, 0) << report.output;
    EXPECT_NE(report.output.find("level 2 Watch thimbles (attention) done"), std::string::npos)
        << report.output;
    const std::string items = readBack(dir, report.output);
    EXPECT_NE(items.find("2027-01-04 1\n"), std::string::npos) << items;
    EXPECT_NE(items.find("1 memory to play\n"), std::string::npos) << items;
    EXPECT_NE(items.find("2 attention done\n"), std::string::npos) << items;
    EXPECT_NE(items.find("3 attention to play\n"), std::string::npos) << items;

    // The next day: yesterday's was not finished, so no streak.
    auto next = runProgram("--workout --today 2027-01-05 --data-dir " + dir.str());
    ASSERT_EQ(next.status, 0) << next.output;
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the output begins with the header line.
    EXPECT_EQ(next.output.rfind("2027-01-05 streak 0\n", 0), 0u) << next.output;
}

TEST(WorkoutReport, TodayIsTheGamesDayToo) {
    ScratchDir dir;
    const std::string script = dir.write("wait.txt", "wait 3\nquit\n");
    auto run = runProgram("--headless --today 2027-03-01 --data-dir " + dir.str() + " --script " + script);
    ASSERT_EQ(run.status, 0) << run.output;
    sqlite3* db = nullptr;
    // The table is read directly, after the program has exited, to check the stored day itself and
    // not just how the report prints it.
    ASSERT_EQ(sqlite3_open(dir.file("player.sqlite").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT day, level, finished_at FROM workout", -1, &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "2027-03-01");
    EXPECT_EQ(sqlite3_column_int(st, 1), 1);
    // A null finish time is a level planned but not yet played, which the report below prints as
    // "to play".
    EXPECT_EQ(sqlite3_column_type(st, 2), SQLITE_NULL);
    // The statement goes first: sqlite3_close refuses to close a connection that still has one
    // open.
    sqlite3_finalize(st);
    sqlite3_close(db);

    auto report = runProgram("--workout --today 2027-03-01 --data-dir " + dir.str());
    EXPECT_EQ(report.status, 0);
    // The whole output is compared, so an extra level or a stray message would fail too.
    EXPECT_EQ(report.output, "2027-03-01 streak 0\nlevel 1 Remember path (memory) to play\n");
}

TEST(WorkoutReport, ABadDayOrAnUnreadableRecordExitsTwoWithAMessage) {
    ScratchDir dir;
    // The right shape but no real day, as February 2027 has 28 days: matching the digits alone
    // would let it through.
    auto badDay = runProgram("--workout --today 2027-02-30 --data-dir " + dir.str());
    EXPECT_EQ(badDay.status, 2);
    EXPECT_NE(badDay.output.find("YYYY-MM-DD"), std::string::npos) << badDay.output;

    auto missing = runProgram("--workout --data-dir " + dir.str() + "/nowhere");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("no player record"), std::string::npos) << missing.output;

    // Now the file exists but isn't a database, so the message must differ from the one for a
    // missing record, though the exit status is the same.
    dir.write("player.sqlite", "this is not a database at all, just some text that is long enough");
    auto garbage = runProgram("--workout --data-dir " + dir.str());
    EXPECT_EQ(garbage.status, 2);
    EXPECT_NE(garbage.output.find("cannot read the player record"), std::string::npos) << garbage.output;
}

} // namespace
