// zintara --history and --export-history on a record a bot has played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sqlite3.h>

#include "LevelFlow/DropMenu.h"
#include "ProgramRun.h"
#include "support/GameDriver.h"
#include "support/bots/BoxRunBot.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"

namespace {

using desktoptest::runProgram;
using desktoptest::ScratchDir;

// Two won attempts of level 5 in the folder.
void playTwice(const std::string& dataDir) {
    // The driver plays inside the test process and is a local, so it is destroyed on return,
    // before the caller starts the built program on the same folder.
    test::GameDriver::Options o;
    o.dataDir = dataDir;
    test::GameDriver game(o);
    test::BoxRunBot bot(game);
    ASSERT_TRUE(test::openLevel(game, 5));
    ASSERT_TRUE(bot.playLevel());
    game.advance(8);
    // The second attempt starts from the panel's restart button, so both attempts are made in one
    // session and the level is opened only once.
    ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kRestartButton));
    ASSERT_TRUE(bot.playLevel());
    game.advance(8);
}

TEST(HistoryReport, PrintsTheTableAndWritesCsvThatReadsBack) {
    ScratchDir dir;
    playTwice(dir.str());

    auto table = runProgram("--history --data-dir " + dir.str());
    ASSERT_EQ(table.status, 0) << table.output;
    // The row is matched with its column spacing: level 5, five stars, 2 attempts. Changing a
    // column's width in the report breaks this check even when the values are right.
    EXPECT_NE(table.output.find("    5  *****         2"), std::string::npos) << table.output;
    EXPECT_NE(table.output.find("(locked)"), std::string::npos);
    EXPECT_NE(table.output.find("mistakes  0 0"), std::string::npos) << table.output;

    const std::string csv = dir.file("attempts.csv");
    auto exported = runProgram("--export-history " + csv + " --data-dir " + dir.str());
    ASSERT_EQ(exported.status, 0) << exported.output;
    // Python's csv module reads it back to the same rows.
    const std::string script =
        dir.write("read.py", "import csv, sys\n"
                             "rows = list(csv.DictReader(open(sys.argv[1], newline='')))\n"
                             "print(len(rows))\n"
                             "for r in rows:\n"
                             "    print(r['level'], r['result'], r['kind'], r['stars'], "
                             "r['award'], r['skipped'], r['finished_at'][-1])\n");
    // popen captures only standard output, so a Python traceback goes to the test's own error
    // stream and not into `out`.
    FILE* pipe = popen(("python3 " + script + " " + csv).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[512];
    size_t n;
    // The buffer gets no terminating NUL, so exactly the n bytes read are appended. Reading to the
    // end before pclose keeps the script from being cut off while it still writes.
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    // pclose gives the shell's wait status, which is 0 only when the script ended normally with
    // exit code 0; a column name missing from the CSV raises KeyError and fails here.
    ASSERT_EQ(pclose(pipe), 0) << out;
    // Both reach the award's result (the medal itself is given once).
    EXPECT_EQ(out, "2\n5 0 mistakes 5 1 0 Z\n5 0 mistakes 5 1 0 Z\n");
}

TEST(HistoryReport, AMissingOrUnreadableRecordExitsTwoWithAMessage) {
    ScratchDir dir;
    auto missing = runProgram("--history --data-dir " + dir.str() + "/nowhere");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("no player record"), std::string::npos) << missing.output;

    // The file needs real content, because SQLite takes a zero-length file for a valid empty
    // database; text without SQLite's header is refused on the first read.
    dir.write("player.sqlite", "this is not a database at all, just some text that is long enough");
    auto garbage = runProgram("--history --data-dir " + dir.str());
    EXPECT_EQ(garbage.status, 2);
    EXPECT_NE(garbage.output.find("cannot read the player record"), std::string::npos) << garbage.output;

    // Another version's attempts, which the game has not yet carried over.
    std::filesystem::remove(dir.file("player.sqlite"));
    sqlite3* db = nullptr;
    // With the garbage file removed, opening creates a fresh database; on the old bytes the CREATE
    // statements would fail.
    ASSERT_EQ(sqlite3_open(dir.file("player.sqlite").c_str(), &db), SQLITE_OK);
    // This is a valid database whose attempts table has only id, level and result, so the refusal
    // must come from its columns and not from an unreadable file.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE record(key TEXT PRIMARY KEY, value);"
                           "CREATE TABLE attempts(id INTEGER PRIMARY KEY, level INTEGER, result INTEGER);"
                           "INSERT INTO attempts VALUES (1, 3, 80)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the program runs, so this process holds no handle on the file the other one
    // opens.
    sqlite3_close(db);
    auto other = runProgram("--history --data-dir " + dir.str());
    EXPECT_EQ(other.status, 2);
    EXPECT_NE(other.output.find("its attempts table is of another version"), std::string::npos)
        << other.output;
}

} // namespace
