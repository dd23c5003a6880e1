// The record in states a player's machine can put it in: a damaged index, a
// read-only file or folder, another program holding the write lock, and
// values edited by hand beyond what the game can hold.
#include "support/TempDir.h"

#include "engine/Log.h"
#include "engine/store/MemoryStore.h"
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
    // Each call opens and closes its own connection, so it sees only what has been committed to
    // the file, not what a store still holds in memory.
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    // Only the first statement in the string is compiled, and it has no effect until it is
    // stepped, which is why an INSERT goes through the same loop and simply gives no rows.
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // A NULL column comes back as a null pointer, which must not reach the std::string
            // constructor.
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
    } else {
        // ADD_FAILURE marks the test failed but carries on, so the connection is still closed and
        // the caller gets an empty list.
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
    // The sink holds a pointer to this fixture, so it has to go before the fixture does. Files
    // made immutable cannot be deleted even by root, so the flag comes off here, before the
    // members are destroyed.
    void TearDown() override {
        eng::Log::setSink({});
        for (const fs::path& p : m_frozen)
            std::system(("chattr -i '" + p.string() + "' 2>/dev/null").c_str());
    }

    fs::path file() const { return m_dir.path() / "player.sqlite"; }
    std::unique_ptr<eng::SqliteStore> open() { return eng::SqliteStore::open(m_dir.str()); }

    // Writes 22 keys, few enough for the index to fit in its root page, which damageIndexEntry
    // relies on. The store closes on return, so the file can then be edited byte by byte.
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
        // The record file is expected to hold exactly one index. An ASSERT in a helper only leaves
        // the helper, so the tests check afterwards that the damage really took effect.
        auto root = sql(file(), "SELECT rootpage FROM sqlite_master WHERE type = 'index'");
        ASSERT_EQ(root.size(), 1u);
        std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // SQLite numbers pages from 1, so a root page of 3 starts at byte (3 - 1) * 4096 = 8192.
        // The page size is assumed, not read from the file.
        const size_t page = 4096, start = (std::stoul(root[0]) - 1) * page;
        size_t at = bytes.find(key, start);
        // Also fails when the key is not found at all, since npos is larger than any offset.
        ASSERT_LT(at, start + page);
        // Overwriting the last letter keeps the length, so the page stays well formed:
        // "levels5-stars-count" becomes "levels5-stars-counX" in the index while the table keeps
        // the true key.
        f.seekp(static_cast<std::streamoff>(at + key.size() - 1));
        f.put('X');
    }

    // Read-only even for root, who ignores permission bits.
    bool freeze(const fs::path& p) {
        // For an ordinary user, dropping the write bits is enough. Such paths are not added to
        // m_frozen, as they carry no immutable flag to clear.
        if (geteuid() != 0) {
            fs::permissions(p, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
            return true;
        }
        // The immutable flag stops root too, but not every file system or container allows setting
        // it. False tells the caller to skip the test.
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
    // Confirms that SQLite itself sees the damage; otherwise the test would pass without any
    // repair taking place.
    ASSERT_NE(sql(file(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});

    auto store = open();
    EXPECT_TRUE(store->isPersistent());
    EXPECT_EQ(store->getInt("levels5-stars-count", 0), 5);
    EXPECT_EQ(store->getInt("cheatsState", 0), 3);
    // A write after the repair has to find the existing row through the rebuilt index. If it did
    // not, the query below would return two rows instead of the single "4".
    store->setInt("levels5-stars-count", 4);
    // Closes the store first, so the checks below look at the file as it is left on disk.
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
    // Uniqueness is checked through the index, which now lists the first row under the altered
    // key. The INSERT therefore succeeds and leaves two rows, 5 and then 3.
    sql(file(), "INSERT INTO record(key, value) VALUES('levels5-stars-count', 3)");
    // NOT INDEXED forces a scan of the table. A lookup through the damaged index would find only
    // the new row and count 1.
    ASSERT_EQ(sql(file(), "SELECT count(*) FROM record NOT INDEXED WHERE key = 'levels5-stars-count'"),
              std::vector<std::string>{"2"});

    auto store = open();
    // The later row wins: 3 was inserted after 5.
    EXPECT_EQ(store->getInt("levels5-stars-count", 0), 3);
    store.reset();
    EXPECT_EQ(sql(file(), "SELECT count(*) FROM record WHERE key = 'levels5-stars-count'"),
              std::vector<std::string>{"1"});
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_THAT(m_log[0], HasSubstr("kept the last value of 1 keys written twice"));
}

// The flags choose what is frozen before the store opens: the record file, its folder, or both.
struct ReadOnlyCase {
    const char* name;
    bool file, folder;
};

class ReadOnlyRecordTest : public RecordFaultsTest, public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyRecordTest, IsReadAndThisSessionsChangesStayInMemory) {
    makeRecord();
    // A snapshot of the whole file, taken before freezing, to compare byte for byte at the end.
    const std::string before = [&] {
        std::ifstream in(file(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    if ((GetParam().file && !freeze(file())) || (GetParam().folder && !freeze(m_dir.path())))
        GTEST_SKIP() << "cannot make files read-only here";
    // Lines logged while the record was being made do not count; the check below is about this
    // opening alone.
    m_log.clear();

    auto store = open();
    EXPECT_TRUE(store->isReadOnly());
    EXPECT_FALSE(store->isPersistent());
    EXPECT_EQ(store->getInt("levels5-stars-count", 0), 5);
    // One key that is already in the file and one that is not: both must read back after the
    // flush, although neither can be written.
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
    // A record that cannot be written is still a good one, so it must not be renamed as a bad file
    // would be.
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

    // This second connection plays the other program. BEGIN IMMEDIATE takes the write lock without
    // changing anything: others can still read, but their writes are refused until the COMMIT.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Thirty changes to one key must collapse into a single pending write with the last value, 29.
    // Every flush fails against the lock, yet only the first failure may be logged.
    for (int i = 0; i < 30; ++i) {
        store->setInt("cheatsState", i);
        store->flush();
    }
    store->setInt("levels6-stars-count", 2);
    EXPECT_EQ(store->getInt("cheatsState", 0), 29);
    EXPECT_EQ(store->getInt("levels6-stars-count", 0), 2);
    // Counts keys, not calls: cheatsState and levels6-stars-count, although setInt ran 31 times.
    EXPECT_EQ(store->pendingWrites(), 2u);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_THAT(m_log[0], HasSubstr("is locked by another program; changes are kept in memory"));

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // With the lock released, one flush must empty the queue and log a second line giving the
    // number of changes written.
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
    // There is no flush after the lock is released, so closing the store is what has to write the
    // 7.
    store.reset();
    EXPECT_EQ(sql(file(), "SELECT value FROM record WHERE key = 'cheatsState'"),
              std::vector<std::string>{"7"});
}

// The parameter names the store to build, so both kinds are held to the same limits and the same
// log lines.
class LimitsTest : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        eng::Log::setSink([this](const std::string& line) { m_log.push_back(line); });
        if (std::string(GetParam()) == "Memory")
            m_store = std::make_unique<eng::MemoryStore>();
        else
            m_store = eng::SqliteStore::open(m_dir.str());
        // %d stands for a level number, so one entry covers the star counts of every level. Both
        // ends of a range are allowed values.
        m_store->setLimits({{"levels%d-stars-count", 0, 5}, {"cheatsState", -9999, 9999}});
    }
    void TearDown() override { eng::Log::setSink({}); }
    // Declared before m_store and so destroyed after it: the store closes its file before the
    // folder object goes.
    test::TempDir m_dir{"limits"};
    std::unique_ptr<eng::KeyValueStore> m_store;
    std::vector<std::string> m_log;
};

TEST_P(LimitsTest, AStoredValueBeyondWhatTheGameHoldsReadsAsTheNearestEndLoggedOnce) {
    // Values go in unchanged and are limited when read, which is why the log can still quote
    // 2147483647 although getInt returns 5.
    m_store->setInt("levels12-stars-count", INT_MAX);
    m_store->setInt("cheatsState", -20000);
    m_store->setInt("levels-stars-count", 99); // not a level number: no limit
    // Text is read as a number with the blanks ignored, then limited like any other value: "  7 "
    // gives 7, which reads as 5.
    m_store->setString("levels3-stars-count", "  7 ");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_store->getInt("levels12-stars-count", 0), 5);
        EXPECT_EQ(m_store->getInt("cheatsState", 0), -9999);
    }
    EXPECT_EQ(m_store->getInt("levels3-stars-count", 0), 5);
    EXPECT_EQ(m_store->getInt("levels-stars-count", 0), 99);
    // A missing key returns the default as given, even though -1 lies outside 0..5, and nothing is
    // logged for it.
    EXPECT_EQ(m_store->getInt("levels4-stars-count", -1), -1); // defaults are the caller's
    // One line for each key out of range (levels12, cheatsState, levels3), however often it was
    // read.
    ASSERT_EQ(m_log.size(), 3u);
    EXPECT_THAT(m_log[0], HasSubstr("\"levels12-stars-count\" holds 2147483647, outside 0..5"));
    EXPECT_THAT(
        m_log[1],
        HasSubstr("\"cheatsState\" holds -20000, outside -9999..9999 that the game can hold; read as -9999"));
}

INSTANTIATE_TEST_SUITE_P(Stores, LimitsTest, testing::Values("Memory", "Sqlite"));

} // namespace
