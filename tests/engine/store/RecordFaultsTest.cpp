// The record in states a player's machine can put it in: a damaged index, a
// read-only file or folder, another program holding the write lock, and
// values edited by hand beyond what the game can hold.
#include "support/FailingDisk.h"
#include "support/TempDir.h"

#include "engine/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteAttemptLog.h"
#include "engine/store/SqliteStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// SQL on the file directly, as another program would; the first column of each row.
std::vector<std::string> sql(const fs::path& file, const std::string& statement) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
    } else {
        ADD_FAILURE() << statement << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

class RecordFaultsTest : public testing::Test {
  protected:
    void SetUp() override {
        eng::Log::setSink([this](const std::string& line) { m_log.push_back(line); });
    }
    void TearDown() override {
        eng::Log::setSink({});
        for (const fs::path& p : m_frozen)
            std::system(("chattr -i '" + p.string() + "' 2>/dev/null").c_str());
    }

    fs::path file() const { return m_dir.path() / "player.sqlite"; }
    std::unique_ptr<eng::SqliteStore> open() { return eng::SqliteStore::open(m_dir.str()); }

    void makeRecord() {
        auto store = open();
        store->setInt("cheatsState", 3);
        store->setInt("levels5-stars-count", 5);
        for (int i = 1; i <= 20; ++i)
            store->setInt("levels" + std::to_string(i) + "-savePresent", 0);
    }

    // Changes one letter of a key inside the index's pages only, so the
    // table and its index disagree about that key.
    void damageIndexEntry(const std::string& key) {
        auto root = sql(file(), "SELECT rootpage FROM sqlite_master WHERE type = 'index'");
        ASSERT_EQ(root.size(), 1u);
        std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const size_t page = 4096, start = (std::stoul(root[0]) - 1) * page;
        size_t at = bytes.find(key, start);
        ASSERT_LT(at, start + page);
        f.seekp(static_cast<std::streamoff>(at + key.size() - 1));
        f.put('X');
    }

    // Read-only even for root, who ignores permission bits.
    bool freeze(const fs::path& p) {
        if (geteuid() != 0) {
            fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
            return true;
        }
        if (std::system(("chattr +i '" + p.string() + "' 2>/dev/null").c_str()) != 0)
            return false;
        m_frozen.push_back(p);
        return true;
    }

    test::TempDir m_dir{"faults"};
    std::vector<std::string> m_log;
    std::vector<fs::path> m_frozen;
};

TEST_F(RecordFaultsTest, ADamagedIndexIsRebuiltAndNothingIsLost) {
    makeRecord();
    damageIndexEntry("levels5-stars-count");
    ASSERT_NE(sql(file(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});

    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("levels5-stars-count", 0), 5);
    EXPECT_EQ(store->getInt("cheatsState", 0), 3);
    store->setInt("levels5-stars-count", 4);
    store.reset();
    EXPECT_EQ(sql(file(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(sql(file(), "SELECT value FROM record WHERE key = 'levels5-stars-count'"),
              std::vector<std::string>{"4"});
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_THAT(m_log[0], HasSubstr("had a damaged index; rebuilt it (nothing was lost)"));
    EXPECT_TRUE(fs::is_regular_file(file()));
}

// Written while the index was damaged (by an older game): the key has two rows.
TEST_F(RecordFaultsTest, AKeyWrittenTwiceThroughADamagedIndexKeepsItsLastValue) {
    makeRecord();
    damageIndexEntry("levels5-stars-count");
    sql(file(), "INSERT INTO record(key, value) VALUES('levels5-stars-count', 3)");
    ASSERT_EQ(sql(file(), "SELECT count(*) FROM record NOT INDEXED WHERE key = 'levels5-stars-count'"),
              std::vector<std::string>{"2"});

    auto store = open();
    EXPECT_EQ(store->getInt("levels5-stars-count", 0), 3);
    store.reset();
    EXPECT_EQ(sql(file(), "SELECT count(*) FROM record WHERE key = 'levels5-stars-count'"),
              std::vector<std::string>{"1"});
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_THAT(m_log[0], HasSubstr("kept the last value of 1 keys written twice"));
}

struct ReadOnlyCase {
    const char* name;
    bool file, folder;
};

class ReadOnlyRecordTest : public RecordFaultsTest, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyRecordTest, IsReadAndThisSessionsChangesStayInMemory) {
    makeRecord();
    const std::string before = [&] {
        std::ifstream in(file(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    if ((GetParam().file && !freeze(file())) || (GetParam().folder && !freeze(m_dir.path())))
        GTEST_SKIP() << "cannot make files read-only here";
    m_log.clear();

    auto store = open();
    EXPECT_TRUE(store->isReadOnly());
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getInt("levels5-stars-count", 0), 5);
    store->setInt("cheatsState", 4);
    store->setString("awardState", "I");
    store->flush();
    EXPECT_EQ(store->getInt("cheatsState", 0), 4);
    EXPECT_EQ(store->getString("awardState", ""), "I");
    store.reset();

    ASSERT_EQ(m_log.size(), 1u) << m_log.back();
    EXPECT_THAT(m_log[0], HasSubstr("progress will not be kept this session"));
    std::ifstream in(file(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before);
    for (const auto& entry : fs::directory_iterator(m_dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("player.sqlite.bad")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyRecordTest,
                         testing::Values(ReadOnlyCase{"File", true, false},
                                         ReadOnlyCase{"Folder", false, true},
                                         ReadOnlyCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordFaultsTest, ALockedRecordHoldsWritesBackAndWritesThemWhenItIsFree) {
    makeRecord();
    auto store = open();
    m_log.clear();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (int i = 0; i < 30; ++i) {
        store->setInt("cheatsState", i);
        store->flush();
    }
    store->setInt("levels6-stars-count", 2);
    EXPECT_EQ(store->getInt("cheatsState", 0), 29);
    EXPECT_EQ(store->getInt("levels6-stars-count", 0), 2);
    EXPECT_EQ(store->pendingWrites(), 2u);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_THAT(m_log[0], HasSubstr("is locked by another program; changes are kept in memory"));

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store->flush();
    EXPECT_EQ(store->pendingWrites(), 0u);
    EXPECT_EQ(sql(file(), "SELECT value FROM record WHERE key = 'cheatsState'"),
              std::vector<std::string>{"29"});
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_THAT(m_log[1], HasSubstr("wrote the 2 changes kept in memory"));
}

TEST_F(RecordFaultsTest, ValuesStillHeldBackAreWrittenWhenTheStoreCloses) {
    makeRecord();
    auto store = open();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("cheatsState", 7);
    ASSERT_EQ(store->pendingWrites(), 1u);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store.reset();
    EXPECT_EQ(sql(file(), "SELECT value FROM record WHERE key = 'cheatsState'"),
              std::vector<std::string>{"7"});
}

// Another program holds an exclusive lock on a rollback-journal record as
// the game starts, and lets go a little later: the session plays in memory
// until then, and the record is then read and the session merged into it,
// nothing the player had lost: by the game's rule where it has one, else
// the larger number and the record's text.
TEST_F(RecordFaultsTest, ARecordLockedAtStartIsUsedOnceFreeWithTheSessionMergedIn) {
    sql(file(), "PRAGMA journal_mode=DELETE");
    sql(file(), "CREATE TABLE record(key TEXT PRIMARY KEY, value)");
    sql(file(), "INSERT INTO record VALUES ('levelsCount', 6), ('cheatsState', 5), ('awardState', 'lIl'), "
                "('levels3-stars-count', 4)");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
        SQLITE_OK);
    auto store = open();
    auto attempts = eng::SqliteAttemptLog::open(*store);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_THAT(m_log[0], HasSubstr("is locked by another program"));
    store->setInt("levelsCount", 1); // a fresh player's
    store->setInt("levels2-stars-count", 3);
    store->setString("awardState", "III");
    attempts->append({.level = 2, .finishedAt = 50, .result = 7, .kind = "mistakes", .stars = 3});
    store->flush();
    EXPECT_FALSE(store->isPersistent());

    // The game's own rule for a key, over the store's larger of two numbers.
    store->setMerge([](eng::KeyValueStore& record, eng::KeyValueStore& session) {
        record.setString("awardState",
                         record.getString("awardState", "") + "+" + session.getString("awardState", ""));
    });
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    usleep(600 * 1000);
    store->flush();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("levelsCount", 0), 6);
    EXPECT_EQ(store->getInt("levels2-stars-count", 0), 3);
    EXPECT_EQ(store->getInt("levels3-stars-count", 0), 4);
    EXPECT_EQ(store->getInt("cheatsState", 0), 5);
    EXPECT_EQ(store->getString("awardState", ""), "lIl+III");
    EXPECT_EQ(attempts->all().size(), 1u);
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_THAT(m_log[1], HasSubstr("merged this session into it (3 values, 1 attempts)"));
    store->setInt("levels4-stars-count", 2);
    store.reset();
    EXPECT_EQ(sql(file(), "SELECT key || '=' || value FROM record WHERE key LIKE 'levels%' ORDER BY key"),
              (std::vector<std::string>{"levels2-stars-count=3", "levels3-stars-count=4",
                                        "levels4-stars-count=2", "levelsCount=6"}));
    EXPECT_EQ(sql(file(), "SELECT level || ':' || result FROM attempts"), std::vector<std::string>{"2:7"});
}

// The game closes before the record was tried again: closing tries once
// more, waiting as a held-back write does; a record still held then is
// left as it was, and the log says what of the session is lost.
TEST_F(RecordFaultsTest, ARecordLockedAtStartIsTriedOnceMoreAsTheGameCloses) {
    sql(file(), "PRAGMA journal_mode=DELETE");
    sql(file(), "CREATE TABLE record(key TEXT PRIMARY KEY, value)");
    sql(file(), "INSERT INTO record VALUES ('levelsCount', 6)");
    for (bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "let go before closing" : "held through closing");
        m_log.clear();
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);
        auto store = open();
        auto attempts = eng::SqliteAttemptLog::open(*store);
        store->setInt("levels2-stars-count", 3);
        attempts->append({.level = 2, .finishedAt = 50, .result = 7, .kind = "mistakes", .stars = 3});
        if (letGo) {
            ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
        }
        attempts.reset();
        store.reset();
        if (!letGo) {
            ASSERT_EQ(m_log.size(), 2u);
            EXPECT_THAT(m_log[1], HasSubstr("is still locked by another program; this session's 1 values and "
                                            "1 attempts are lost"));
            ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(other);
            EXPECT_EQ(sql(file(), "SELECT count(*) FROM record"), std::vector<std::string>{"1"});
        } else {
            ASSERT_EQ(m_log.size(), 2u);
            EXPECT_THAT(m_log[1], HasSubstr("merged this session into it (1 values, 1 attempts)"));
            EXPECT_EQ(sql(file(), "SELECT key || '=' || value FROM record ORDER BY key"),
                      (std::vector<std::string>{"levels2-stars-count=3", "levelsCount=6"}));
            EXPECT_EQ(sql(file(), "SELECT level || ':' || result FROM attempts"),
                      std::vector<std::string>{"2:7"});
        }
    }
}

// The attempt finished while the disk is full waits with the values and is
// written with them, in one transaction, once there is space again.
TEST_F(RecordFaultsTest, AnAttemptFinishedOnAFullDiskIsWrittenWithTheValuesWhenSpaceReturns) {
    test::FailingDisk disk;
    {
        auto store = open();
        auto attempts = eng::SqliteAttemptLog::open(*store);
        store->setInt("cheatsState", 1);
        m_log.clear();
        disk.failAfter(0, SQLITE_FULL);
        {
            eng::KeyValueStore::Batch levelEnd(*store);
            store->setInt("levels3-stars-count", 4);
            store->setInt("levelsCount", 4);
            attempts->append({.level = 3, .finishedAt = 100, .result = 80, .kind = "seconds", .stars = 4});
        }
        store->setInt("cheatsState", 2);
        EXPECT_TRUE(disk.refused());
        EXPECT_EQ(store->pendingWrites(), 4u);
        EXPECT_EQ(store->getInt("levels3-stars-count", 0), 4);
        ASSERT_EQ(attempts->all().size(), 1u);
        ASSERT_EQ(m_log.size(), 1u);
        EXPECT_THAT(m_log[0],
                    HasSubstr("could not store 3 changes made together (database or disk is full)"));

        disk.resume();
        store->flush();
        EXPECT_EQ(store->pendingWrites(), 0u);
        ASSERT_EQ(m_log.size(), 2u);
        EXPECT_THAT(m_log[1], HasSubstr("wrote the 4 changes kept in memory"));
    }
    EXPECT_EQ(
        sql(file(), "SELECT value FROM record WHERE key IN ('cheatsState', 'levelsCount') ORDER BY key"),
        (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(sql(file(), "SELECT level || ' ' || result || ' ' || stars FROM attempts"),
              std::vector<std::string>{"3 80 4"});
}

// Tables another version of the game (or a player) left that pass for ours
// but refuse our writes: each is kept aside in the file under a new name, and
// a fresh one holds every row of it that could be read, so nothing of the
// session is lost and the history still counts the attempts before it.
struct OtherTables {
    const char* name;
    const char* schema; // the tables of the other version (ours make up the rest)
    const char* rows;   // level 6 open, two attempts
    const char* setAside;
    const char* key = "levelsCount"; // where the 6 is
    friend void PrintTo(const OtherTables& c, std::ostream* os) { *os << c.name; }
};

class OtherVersionTablesTest : public RecordFaultsTest, public testing::WithParamInterface<OtherTables> {};

TEST_P(OtherVersionTablesTest, AreKeptAsideAndAFreshOneHoldsTheirRows) {
    const std::string ours =
        "CREATE TABLE IF NOT EXISTS record(key TEXT PRIMARY KEY, value);"
        "CREATE TABLE IF NOT EXISTS attempts(id INTEGER PRIMARY KEY AUTOINCREMENT, level "
        "INTEGER NOT NULL, finished_at INTEGER NOT NULL, result INTEGER NOT NULL, kind TEXT "
        "NOT NULL, lower_is_better INTEGER NOT NULL, stars INTEGER NOT NULL, award INTEGER "
        "NOT NULL, skipped INTEGER NOT NULL, seconds_played INTEGER NOT NULL);";
    const OtherTables& c = GetParam();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, (std::string(c.schema) + ours + c.rows).c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    {
        auto store = open();
        auto attempts = eng::SqliteAttemptLog::open(*store);
        EXPECT_EQ(store->getInt(c.key, 1), 6);
        EXPECT_EQ(attempts->all().size(), 2u);
        store->setInt("levelsCount", 7);
        store->setString("awardState", "lIl");
        attempts->append({.level = 6, .finishedAt = 300, .result = 12, .kind = "mistakes", .stars = 3});
        EXPECT_EQ(store->pendingWrites(), 0u) << "the writes did not reach the file";
    }
    EXPECT_EQ(sql(file(), "SELECT value FROM record WHERE key = 'levelsCount'"),
              std::vector<std::string>{"7"});
    EXPECT_EQ(sql(file(), "SELECT value FROM record WHERE key = 'awardState'"),
              std::vector<std::string>{"lIl"});
    EXPECT_EQ(sql(file(), "SELECT level || ':' || result FROM attempts ORDER BY id"),
              (std::vector<std::string>{"3:80", "4:90", "6:12"}));
    const auto aside = sql(file(), std::string("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                               "LIKE '") +
                                       c.setAside + "_aside_%'");
    ASSERT_EQ(aside.size(), 1u) << "the table was not kept";
    EXPECT_EQ(sql(file(), "SELECT count(*) FROM \"" + aside[0] + "\"").at(0),
              std::string(c.setAside) == "record" ? "1" : "2");
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_THAT(m_log[0],
                HasSubstr("its table \"" + std::string(c.setAside) + "\" refuses this game's writes"));
    EXPECT_THAT(m_log[0], HasSubstr("kept it as \"" + aside[0] + "\""));
}

constexpr const char* kAttemptColumns =
    "id INTEGER PRIMARY KEY AUTOINCREMENT, level INTEGER NOT NULL, finished_at INTEGER NOT NULL, result "
    "INTEGER NOT NULL, kind TEXT NOT NULL, lower_is_better INTEGER NOT NULL, stars INTEGER NOT NULL, award "
    "INTEGER NOT NULL, skipped INTEGER NOT NULL";
constexpr const char* kRows =
    "INSERT INTO record VALUES ('levelsCount', 6);"
    "INSERT INTO attempts(level, finished_at, result, kind, lower_is_better, stars, award, skipped, "
    "seconds_played) VALUES (3, 100, 80, 'seconds', 1, 4, 0, 0, 80), (4, 200, 90, 'seconds', 1, 3, 0, 0, "
    "90);";
const std::string kWithDevice = std::string("CREATE TABLE attempts(") + kAttemptColumns +
                                ", seconds_played INTEGER NOT NULL, device TEXT NOT NULL);";
const std::string kWithoutSeconds = std::string("CREATE TABLE attempts(") + kAttemptColumns + ");";
// Written to, but not read back in order (found by the record fuzzer).
const std::string kWithoutId =
    "CREATE TABLE attempts(ident INTEGER PRIMARY KEY AUTOINCREMENT, " +
    std::string(kAttemptColumns).substr(std::string(kAttemptColumns).find("level")) +
    ", seconds_played INTEGER NOT NULL);";

INSTANTIATE_TEST_SUITE_P(
    Tables, OtherVersionTablesTest,
    testing::Values(
        OtherTables{
            "AttemptsWithAnotherNotNullColumn", kWithDevice.c_str(),
            "INSERT INTO record VALUES ('levelsCount', 6);"
            "INSERT INTO attempts(level, finished_at, result, kind, lower_is_better, stars, award, "
            "skipped, seconds_played, device) VALUES (3, 100, 80, 'seconds', 1, 4, 0, 0, 80, 'phone'), "
            "(4, 200, 90, 'seconds', 1, 3, 0, 0, 90, 'phone');",
            "attempts"},
        OtherTables{
            "AttemptsWithoutAColumn", kWithoutSeconds.c_str(),
            "INSERT INTO record VALUES ('levelsCount', 6);"
            "INSERT INTO attempts(level, finished_at, result, kind, lower_is_better, stars, award, "
            "skipped) VALUES (3, 100, 80, 'seconds', 1, 4, 0, 0), (4, 200, 90, 'seconds', 1, 3, 0, 0);",
            "attempts"},
        OtherTables{"AttemptsWithoutItsId", kWithoutId.c_str(), kRows, "attempts"},
        OtherTables{"RecordWithACheck",
                    "CREATE TABLE record(key TEXT PRIMARY KEY, value CHECK (typeof(value) = 'integer' AND "
                    "value < 7));",
                    kRows, "record"},
        OtherTables{"RecordWithATrigger",
                    "CREATE TABLE record(key TEXT PRIMARY KEY, value);"
                    "CREATE TRIGGER only_levels BEFORE INSERT ON record WHEN NEW.key != 'levelsCount' "
                    "BEGIN SELECT RAISE(ABORT, 'read only'); END;",
                    kRows, "record"},
        OtherTables{"RecordWithAnUpdateTrigger",
                    "CREATE TABLE record(key TEXT PRIMARY KEY, value);"
                    "CREATE TRIGGER kept BEFORE UPDATE ON record BEGIN SELECT RAISE(ABORT, 'kept'); END;",
                    kRows, "record"},
        OtherTables{"RecordWithAnIntegerKey", "CREATE TABLE record(key INTEGER PRIMARY KEY, value);",
                    "INSERT INTO record VALUES (7, 6);"
                    "INSERT INTO attempts(level, finished_at, result, kind, lower_is_better, stars, award, "
                    "skipped, seconds_played) VALUES (3, 100, 80, 'seconds', 1, 4, 0, 0, 80), "
                    "(4, 200, 90, 'seconds', 1, 3, 0, 0, 90);",
                    "record", "7"}),
    [](const auto& info) { return std::string(info.param.name); });

class LimitsTest : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        eng::Log::setSink([this](const std::string& line) { m_log.push_back(line); });
        if (std::string(GetParam()) == "Memory")
            m_store = std::make_unique<eng::MemoryStore>();
        else
            m_store = eng::SqliteStore::open(m_dir.str());
        m_store->setLimits({{"levels%d-stars-count", 0, 5}, {"cheatsState", -9999, 9999}});
    }
    void TearDown() override { eng::Log::setSink({}); }
    test::TempDir m_dir{"limits"};
    std::unique_ptr<eng::KeyValueStore> m_store;
    std::vector<std::string> m_log;
};

TEST_P(LimitsTest, AStoredValueBeyondWhatTheGameHoldsReadsAsTheNearestEndLoggedOnce) {
    m_store->setInt("levels12-stars-count", INT_MAX);
    m_store->setInt("cheatsState", -20000);
    m_store->setInt("levels-stars-count", 99); // not a level number: no limit
    m_store->setString("levels3-stars-count", "  7 ");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_store->getInt("levels12-stars-count", 0), 5);
        EXPECT_EQ(m_store->getInt("cheatsState", 0), -9999);
    }
    EXPECT_EQ(m_store->getInt("levels3-stars-count", 0), 5);
    EXPECT_EQ(m_store->getInt("levels-stars-count", 0), 99);
    EXPECT_EQ(m_store->getInt("levels4-stars-count", -1), -1); // defaults are the caller's
    ASSERT_EQ(m_log.size(), 3u);
    EXPECT_THAT(m_log[0], HasSubstr("\"levels12-stars-count\" holds 2147483647, outside 0..5"));
    EXPECT_THAT(
        m_log[1],
        HasSubstr("\"cheatsState\" holds -20000, outside -9999..9999 that the game can hold; read as -9999"));
}

INSTANTIATE_TEST_SUITE_P(Stores, LimitsTest, testing::Values("Memory", "Sqlite"));

} // namespace
