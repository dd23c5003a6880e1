// A kill while the record is written: the disk under it stops taking writes
// at each write that the round save, a level's end, a skipped level and a
// skipped round make, as a kill there would leave it, and the record file
// must then hold the whole change or none of it. A later write of the same
// session (the disk back) completes it.
#include "LevelFlowStage.h"

#include "support/FailingDisk.h"

#include <sqlite3.h>

#include <filesystem>
#include <sstream>

namespace levelflow {
namespace {

// The record file as another program reads it, past the failing disk.
struct FileState {
    std::map<std::string, std::string> values;
    int attempts = 0;
    bool operator==(const FileState&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const FileState& s) {
        os << s.attempts << " attempts;";
        for (auto& [key, value] : s.values)
            os << " " << key << "=" << value;
        return os;
    }
};

FileState readFile(const std::string& file) {
    FileState out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, test::FailingDisk::realName()) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, quote(value) FROM record", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out.values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                    reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        sqlite3_finalize(st);
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM attempts", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out.attempts = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Made before the game opens its record, gone after it closes it.
struct DiskUnderTheRecord {
    test::FailingDisk disk;
};

enum class Change { RoundSave, LevelEnd, SkippedLevel, SkippedRound };

struct Kill {
    Change change;
    int writes; // the disk stops after this many writes of the change
    friend void PrintTo(const Kill& k, std::ostream* os) {
        *os << static_cast<int>(k.change) << "@" << k.writes;
    }
};

class TornRecordTest : public DiskUnderTheRecord,
                       public LevelFlowTest,
                       public ::testing::WithParamInterface<Kill> {
  protected:
    std::string file() const { return (std::filesystem::path(game.dataDir()) / "player.sqlite").string(); }

    // The test level is the last one open: its end unlocks the next.
    void lastUnlocked() {
        standIn(kLevel);
        HostCalls::setLevelsCount(kLevel);
    }
    // Up to the moment before the change; then the change itself.
    void prepare() {
        switch (GetParam().change) {
        case Change::RoundSave:
            open();
            ASSERT_TRUE(waitPanelDown());
            playRoundFromPanel();
            break;
        case Change::LevelEnd:
            saveAttempt(3, 0);
            lastUnlocked();
            open();
            ASSERT_TRUE(waitPanelDown());
            playRoundFromPanel();
            break;
        case Change::SkippedLevel:
        case Change::SkippedRound:
            HostCalls::addCheats(3);
            lastUnlocked();
            open();
            ASSERT_TRUE(waitPanelDown());
            playRoundFromPanel();
            DropMenu::mistake(0);
            ASSERT_TRUE(waitPanelDown());
            tapButton(DropMenu::kSkipButton);
            game.advance(1.2);
            break;
        }
        game.frames(2);
    }
    void change() {
        switch (GetParam().change) {
        case Change::RoundSave:
        case Change::LevelEnd:
            DropMenu::roundComplete(0);
            break;
        case Change::SkippedLevel:
            game.tapNode(menu().skipLevelButton());
            break;
        case Change::SkippedRound:
            game.tapNode(menu().skipRoundButton());
            break;
        }
        game.frames(2);
    }
};

TEST_P(TornRecordTest, TheRecordHoldsTheWholeChangeOrNoneOfIt) {
    prepare();
    if (HasFatalFailure())
        return;
    const FileState before = readFile(file());
    disk.failAfter(GetParam().writes);
    change();
    const bool stopped = disk.refused();
    const FileState killed = readFile(file());
    // The disk comes back: the values and attempts the session kept are written.
    disk.resume();
    game.record().flush();
    game.advance(2); // a skipped level's result screen has come (and written nothing twice)
    const FileState after = readFile(file());

    ASSERT_NE(after, before) << "the change wrote nothing";
    if (stopped)
        EXPECT_TRUE(killed == before || killed == after)
            << "torn after " << GetParam().writes << " writes:\n  before " << before << "\n  killed "
            << killed << "\n  after  " << after;
    else
        EXPECT_EQ(killed, after);
    if (GetParam().change == Change::LevelEnd || GetParam().change == Change::SkippedLevel) {
        EXPECT_EQ(after.attempts, before.attempts + 1);
        EXPECT_EQ(after.values.at("levelsCount"), std::to_string(kLevel + 1));
    }
}

std::vector<Kill> everyWrite(Change change) {
    std::vector<Kill> kills;
    for (int w = 0; w <= 24; ++w)
        kills.push_back({change, w});
    return kills;
}

INSTANTIATE_TEST_SUITE_P(RoundSave, TornRecordTest, ::testing::ValuesIn(everyWrite(Change::RoundSave)));
INSTANTIATE_TEST_SUITE_P(LevelEnd, TornRecordTest, ::testing::ValuesIn(everyWrite(Change::LevelEnd)));
INSTANTIATE_TEST_SUITE_P(SkippedLevel, TornRecordTest, ::testing::ValuesIn(everyWrite(Change::SkippedLevel)));
INSTANTIATE_TEST_SUITE_P(SkippedRound, TornRecordTest, ::testing::ValuesIn(everyWrite(Change::SkippedRound)));

} // namespace
} // namespace levelflow
