#pragma once
// The player's record on disk: one SQLite file, "player.sqlite", with one
// table record(key TEXT PRIMARY KEY, value) that a player can read with the
// sqlite3 tool. Every write is its own committed transaction; the WAL journal
// and a busy timeout let a second copy of the game share the file safely.
//
// Opening never fails: a file that is not a usable record is moved aside
// (never deleted) and a fresh one started; when no file can be kept at all
// the record lives in memory for this session. Nothing here throws.
#include "engine/KeyValueStore.h"
#include "engine/store/StoredValue.h"

#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class SqliteStore : public KeyValueStore {
  public:
    static constexpr const char* kFileName = "player.sqlite";

    // Opens (or creates) dataDir/player.sqlite, creating dataDir as needed.
    static std::unique_ptr<SqliteStore> open(const std::string& dataDir);
    // $XDG_DATA_HOME/zintara, else $HOME/.local/share/zintara.
    static std::string defaultDataDir();

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int getInt(const std::string& key, int defaultValue) override;
    bool getBool(const std::string& key, bool defaultValue) override;
    std::string getString(const std::string& key, const std::string& defaultValue) override;
    void setInt(const std::string& key, int value) override;
    void setBool(const std::string& key, bool value) override;
    void setString(const std::string& key, const std::string& value) override;
    bool has(const std::string& key) override;
    // Each write is already committed (synchronous=FULL): nothing is pending.
    void flush() override {}

    // The record file; empty when the record is kept in memory only.
    const std::string& path() const { return m_path; }
    bool isPersistent() const { return !m_path.empty(); }

  private:
    enum class Outcome { Ready, BadFile, Unavailable };
    struct Attempt {
        Outcome outcome;
        std::string what; // e.g. "is not a database (file is not a database)"
    };
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };

    SqliteStore() = default;
    Attempt attach(const std::string& file);
    void attachInMemory();
    void close();
    Attempt failure(int rc, const char* stage);
    std::optional<StoredValue> read(const std::string& key);
    void writeInteger(const std::string& key, long long value);
    void writeText(const std::string& key, const std::string& value);
    void finishWrite(const std::string& key);
    const std::string& name() const;

    std::string m_path;
    // Declared before the statements so it is closed after they are finalised.
    std::unique_ptr<sqlite3, DbCloser> m_db;
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> m_select;
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> m_upsert;
};

} // namespace eng
