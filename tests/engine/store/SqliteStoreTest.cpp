// The record file itself: what lands on disk, what survives a restart, what
// happens to a file that is not a usable record, and two copies of the game
// sharing one file.
#include "support/TempDir.h"

#include "engine/Log.h"
#include "engine/store/SqliteStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using Rows = std::vector<std::vector<std::string>>;

// Runs SQL on the file directly, as a player with the sqlite3 tool would.
Rows query(const fs::path& file, const std::string& sql) {
    // Opens its own connection for each call, so the rows show what is committed in the file, even
    // while a store has it open.
    sqlite3* db = nullptr;
    Rows rows;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                    const unsigned char* text = sqlite3_column_text(stmt, i);
                    // Every column is fetched as text whatever its stored type, so expected rows
                    // are written as strings: the integer 2 is compared as "2". The native type
                    // shows only through typeof().
                    row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
                }
                rows.push_back(std::move(row));
            }
        } else {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        }
        sqlite3_finalize(stmt);
    }
    // SQLite normally hands back a handle even when opening fails, so the close belongs outside
    // the check.
    sqlite3_close(db);
    return rows;
}

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so the bytes are written out and the file closed by the end of
    // the statement, before a store opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class SqliteStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        // The test with two writers can log from both threads at once, so adding a line takes the
        // lock. Tests read m_log without it, once their threads are joined.
        eng::Log::setSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_logMutex);
            m_log.push_back(line);
        });
    }
    void TearDown() override { eng::Log::setSink({}); }

    fs::path file() const { return m_dir.path() / "player.sqlite"; }
    std::unique_ptr<eng::SqliteStore> open() { return eng::SqliteStore::open(m_dir.str()); }

    // The moved-aside record files (not their -wal/-shm companions).
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_dir.path())) {
            std::string name = entry.path().filename().string();
            // A bad record is moved together with its journal, so one incident can leave several
            // files; leaving out the companions makes the count one per record.
            if (name.starts_with("player.sqlite.bad-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                found.push_back(entry.path());
        }
        return found;
    }

    test::TempDir m_dir{"store"};
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

TEST_F(SqliteStoreTest, RecordSurvivesReopening) {
    {
        // The block closes this store, so the values checked below must come from the file.
        // cheatsState is written twice to show that a later write replaces the earlier one.
        auto store = open();
        ASSERT_TRUE(store->isPersistent());
        EXPECT_EQ(store->path(), file().string());
        store->setInt("cheatsState", 3);
        store->setBool("blackSkin", true);
        store->setString("fbName", "123456789012345;");
        store->setInt("cheatsState", 4);
    }
    auto store = open();
    EXPECT_EQ(store->getInt("cheatsState", 0), 4);
    EXPECT_TRUE(store->getBool("blackSkin", false));
    EXPECT_EQ(store->getString("fbName", ""), "123456789012345;");
    // Nothing should be logged for a healthy record. front() is evaluated only when the check
    // fails, that is, when there is a line to show.
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

// It may hold the friends service's token: a record made readable by all
// (an older one, or a loose umask) is closed to all but its owner, and so is
// the copy a reset keeps.
TEST_F(SqliteStoreTest, OnlyItsOwnerCanReadTheRecordAndItsCopies) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser keeps the record in the page's own storage, which has no file modes";
#endif
    // Stricter than its name: any permission for the group or others counts, be it read, write or
    // execute.
    const auto othersMayRead = [](const fs::path& p) {
        return (fs::status(p).permissions() & (fs::perms::group_all | fs::perms::others_all)) !=
               fs::perms::none;
    };
    // The temporary store is gone by the end of this statement, so the next line loosens the mode
    // of a closed file and the next open has to tighten it.
    open()->setString("friendsToken", "secret");
    fs::permissions(file(), fs::perms::all, fs::perm_options::replace);
    auto store = open();
    // A write makes sure the -wal file exists. It holds recent values too, so its mode matters as
    // much as the record's.
    store->setInt("cheatsState", 1);
    EXPECT_FALSE(othersMayRead(file()));
    EXPECT_FALSE(othersMayRead(file().string() + "-wal"));
    std::string kept, error;
    ASSERT_TRUE(store->startOver(kept, error)) << error;
    EXPECT_FALSE(othersMayRead(kept));
}

// The values' table and, beside it, the attempts'.
TEST_F(SqliteStoreTest, FileIsOnePlainTableWithNativeTypes) {
    auto store = open();
    store->setInt("levelsCount", 2);
    store->setBool("fbLink", true);
    store->setString("awardState", "lIl");
    store->setString("digits", "12");

    // The journal mode is stored in the file itself, so this separate connection reports what the
    // store chose.
    EXPECT_EQ(query(file(), "PRAGMA journal_mode"), Rows{{"wal"}});
    EXPECT_EQ(query(file(),
                    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                    "ORDER BY name"),
              (Rows{{"attempts"}, {"record"}}));
    // A bool is stored as the integer 1, while the string "12" must stay text and not turn into a
    // number on its way into the column.
    EXPECT_EQ(query(file(), "SELECT key, typeof(value), value FROM record ORDER BY key"),
              (Rows{{"awardState", "text", "lIl"},
                    {"digits", "text", "12"},
                    {"fbLink", "integer", "1"},
                    {"levelsCount", "integer", "2"}}));
}

TEST_F(SqliteStoreTest, ReadsValuesAPlayerEditedByHand) {
    open(); // creates the table
    // These are values the store's setters would not write: a fraction, numbers beyond an int, a
    // NULL and raw bytes.
    query(file(), "INSERT INTO record VALUES ('real', 2.7), ('big', 9999999999), ('null', NULL), "
                  "('blob', x'3132'), ('negative real', -1e20)");
    auto store = open();
    // Reading as an int drops the fraction (2.7 gives 2) and stops at the ends of the range:
    // 9999999999 gives INT_MAX and -1e20 gives INT_MIN.
    EXPECT_EQ(store->getInt("real", -1), 2);
    EXPECT_EQ(store->getInt("big", -1), INT_MAX);
    EXPECT_EQ(store->getInt("negative real", -1), INT_MIN);
    // The two bytes 0x31 0x32 are the text "12", which is then read as a number.
    EXPECT_EQ(store->getInt("blob", -1), 12);
    // A NULL row counts as present, yet has no value to return, so both getters fall back to the
    // caller's default.
    EXPECT_TRUE(store->has("null"));
    EXPECT_EQ(store->getInt("null", -1), -1);
    EXPECT_EQ(store->getString("null", "d"), "d");
    EXPECT_EQ(store->getString("real", ""), "2.7");
    EXPECT_EQ(store->getString("big", ""), "9999999999");
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* logged; // what the log line says about the file
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }
};

class SqliteStoreBadFileTest : public SqliteStoreTest, public testing::WithParamInterface<BadFile> {};

TEST_P(SqliteStoreBadFileTest, IsMovedAsideAndAFreshRecordStarts) {
    GetParam().make(file());
    // The stale journal has to move along with its file. Left behind, it would sit beside the
    // fresh record under the name SQLite uses for that record's own journal.
    writeBytes(file().string() + "-wal", "stale journal");
    const std::string original = readBytes(file());
    // The DamagedPages case opens a store to build its file, so the log is emptied to count only
    // what the next open reports.
    m_log.clear();

    auto store = open();

    ASSERT_TRUE(store->isPersistent());
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original);
    EXPECT_EQ(readBytes(aside[0].string() + "-wal"), "stale journal");
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_THAT(m_log[0], HasSubstr("\"" + file().string() + "\" " + GetParam().logged));
    EXPECT_THAT(m_log[0], HasSubstr("moved it aside to \"" + aside[0].string() + "\""));

    EXPECT_FALSE(store->has("cheatsState"));
    store->setInt("cheatsState", 1);
    store.reset();
    EXPECT_EQ(open()->getInt("cheatsState", 0), 1);
    // The reopening above must accept the fresh record, so there is still just the one file moved
    // aside.
    EXPECT_EQ(asideFiles().size(), 1u);
}

// Three ways to be unusable, each with its own wording in the log: not SQLite at all, SQLite with
// broken pages, and a sound database whose record table has other columns.
const BadFile kBadFiles[] = {
    {"Garbage",
     [](const fs::path& f) {
         std::string junk;
         // A formula rather than random numbers, so the same 3000 bytes (11, 48, 85 and so on) are
         // written on every run.
         for (int i = 0; i < 3000; ++i)
             junk += static_cast<char>((i * 37 + 11) % 256);
         writeBytes(f, junk);
     },
     "is not a database"},
    {"DamagedPages",
     [](const fs::path& f) {
         {
             // The inner block closes the store, so its data is in the main file before the bytes
             // are read. 200 values of 100 characters take up far more than the first 4096-byte
             // page.
             auto s = eng::SqliteStore::open(f.parent_path().string());
             for (int i = 0; i < 200; ++i)
                 s->setString("levels" + std::to_string(i), std::string(100, 'x'));
         }
         // Keep the header page, trash every page after it.
         std::string bytes = readBytes(f);
         // With page 1 intact the file still passes as a database, and the damage shows only when
         // later pages are read. The XOR varies the junk from byte to byte: 0xA5, 0xA4, 0xA7.
         for (size_t i = 4096; i < bytes.size(); ++i)
             bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
         writeBytes(f, bytes);
     },
     "is corrupt"},
    {"SomeoneElsesTable", [](const fs::path& f) { query(f, "CREATE TABLE record(id INTEGER, note TEXT)"); },
     "is not a player record"},
};

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreBadFileTest, testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreTest, FolderThatCannotBeCreatedKeepsTheRecordInMemory) {
    writeBytes(m_dir.path() / "plain-file", "x");
    // A path that runs through a plain file cannot become a folder, whatever the user's rights, so
    // this fails for root as well.
    const fs::path dataDir = m_dir.path() / "plain-file" / "zintara";

    auto store = eng::SqliteStore::open(dataDir.string());

    EXPECT_FALSE(store->isPersistent());
    // An empty path tells callers that no file stands behind the store; values still work below,
    // from memory.
    EXPECT_EQ(store->path(), "");
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_THAT(m_log[0], HasSubstr(dataDir.string()));
    EXPECT_THAT(m_log[0], HasSubstr("the record will not be kept"));
    store->setInt("cheatsState", 2);
    store->setString("awardState", "I");
    EXPECT_EQ(store->getInt("cheatsState", 0), 2);
    EXPECT_EQ(store->getString("awardState", ""), "I");
    EXPECT_EQ(readBytes(m_dir.path() / "plain-file"), "x");
}

TEST_F(SqliteStoreTest, CreatesMissingParentFolders) {
    const fs::path dataDir = m_dir.path() / "a" / "b" / "zintara";
    auto store = eng::SqliteStore::open(dataDir.string());
    store->setInt("levelsCount", 1);
    EXPECT_TRUE(fs::is_regular_file(dataDir / "player.sqlite"));
}

TEST_F(SqliteStoreTest, TwoCopiesTakingTurnsSeeEachOthersWrites) {
    {
        auto a = open();
        auto b = open();
        for (int i = 0; i < 50; ++i) {
            // Even numbers come from a and odd ones from b, so a copy that answered from its own
            // stale memory would return the wrong number at once.
            a->setInt("turn", 2 * i);
            a->setString("a" + std::to_string(i), "from a");
            ASSERT_EQ(b->getInt("turn", -1), 2 * i);
            b->setInt("turn", 2 * i + 1);
            b->setString("b" + std::to_string(i), "from b");
            ASSERT_EQ(a->getInt("turn", -1), 2 * i + 1);
        }
    }
    EXPECT_EQ(query(file(), "PRAGMA integrity_check"), Rows{{"ok"}});
    // 50 keys from each copy plus the shared "turn" make 101 rows; the last turn is 2 * 49 + 1 =
    // 99.
    EXPECT_EQ(query(file(), "SELECT count(*) FROM record"), Rows{{"101"}});
    EXPECT_EQ(open()->getInt("turn", -1), 99);
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

TEST_F(SqliteStoreTest, TwoCopiesWritingAtOnceLoseNothing) {
    open(); // both find the table in place
    // Each thread opens its own store, and the prefixes keep their keys apart. The store closes
    // when the lambda returns, which writes any values still held back.
    auto writer = [this](const std::string& prefix) {
        auto store = open();
        for (int i = 0; i < 100; ++i)
            store->setInt(prefix + std::to_string(i), i);
    };
    std::thread first(writer, "a");
    std::thread second(writer, "b");
    // Both threads must have ended before the log and the file are read; until then some rows
    // could still be missing.
    first.join();
    second.join();

    // Writing flat out, one copy may find the other holding the lock past a
    // write's short wait: its values are then held back and written later.
    for (const std::string& line : m_log)
        EXPECT_THAT(line, testing::AnyOf(HasSubstr("is locked by another program"), HasSubstr("wrote the")))
            << line;
    EXPECT_EQ(query(file(), "PRAGMA integrity_check"), Rows{{"ok"}});
    // Two sets of 0 to 99 give 200 rows and a sum of 2 * 4950 = 9900, so a lost or altered value
    // would show.
    EXPECT_EQ(query(file(), "SELECT count(*), sum(value) FROM record"), (Rows{{"200", "9900"}}));
}

} // namespace

// Reset progress: a whole copy first (from a folder whose name would break
// quoted SQL), then a record with no keys; the same day twice keeps both.
TEST(SqliteStoreStartOver, KeepsAWholeCopyThenForgetsEveryKey) {
    test::TempDir dir{"store"};
    // The apostrophe would end a quoted SQL string early, so the copy works only if the path is
    // escaped or bound.
    const fs::path folder = dir.path() / "it's here";
    auto store = eng::SqliteStore::open(folder.string());
    store->setInt("cheatsState", 7);
    store->setString("awardState", "Il");
    // The attempt history of the same file.
    store->appendAttempt({.level = 3, .kind = "seconds"});

    std::string kept, error;
    ASSERT_TRUE(store->startOver(kept, error)) << error;
    ASSERT_EQ(fs::path(kept).parent_path(), folder);
    EXPECT_TRUE(fs::path(kept).filename().string().starts_with("player.sqlite.reset-20")) << kept;
    // The copy must hold both tables as they were before the reset, the attempts as well as the
    // values.
    EXPECT_EQ(query(kept, "SELECT key, value FROM record ORDER BY key"),
              (Rows{{"awardState", "Il"}, {"cheatsState", "7"}}));
    EXPECT_EQ(query(kept, "SELECT level FROM attempts"), Rows{{"3"}});

    // The store that is already open must forget the keys too, not just the file. The tables
    // themselves stay and are merely emptied.
    EXPECT_FALSE(store->has("cheatsState"));
    EXPECT_EQ(store->getInt("cheatsState", -1), -1);
    EXPECT_EQ(query(folder / "player.sqlite", "SELECT count(*) FROM record"), Rows{{"0"}});
    EXPECT_EQ(query(folder / "player.sqlite", "SELECT count(*) FROM attempts"), Rows{{"0"}});
    EXPECT_TRUE(store->attempts().empty());
    store->setInt("cheatsState", 1);
    // Opened while the first store is still in use: the value written after the reset is in the
    // file, not only in that store's memory.
    EXPECT_EQ(eng::SqliteStore::open(folder.string())->getInt("cheatsState", -1), 1);

    std::string second;
    ASSERT_TRUE(store->startOver(second, error)) << error;
    // The first copy's name is taken, so the second gets "-2" added. The queries below show that
    // each kept its own value, 7 and 1.
    EXPECT_EQ(second, kept + "-2");
    EXPECT_EQ(query(kept, "SELECT value FROM record WHERE key = 'cheatsState'"), Rows{{"7"}});
    EXPECT_EQ(query(second, "SELECT value FROM record WHERE key = 'cheatsState'"), Rows{{"1"}});
}
