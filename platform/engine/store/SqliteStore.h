#pragma once
// The player's record on disk: one SQLite file, "player.sqlite", with one
// table record(key TEXT PRIMARY KEY, value) that a player can read with the
// sqlite3 tool. Every write is its own committed transaction; the WAL journal
// and a busy timeout let a second copy of the game share the file safely.
//
// Opening never fails. The whole file is checked first (it is tiny): a
// damaged index is rebuilt, nothing lost; a file whose rows cannot all be
// read, or that is not a record, is moved aside (never deleted) and a fresh
// one started with whatever could still be read. A read-only file is read,
// and this session's changes are kept in memory only. When no file can be
// kept at all the record lives in memory for this session. Nothing throws.
//
// A write never holds up a frame for long: when another program holds the
// file's write lock past a short wait, the value waits in memory (reads see
// it) and is written once the lock is gone, at a later call (which does not
// wait) or at the latest when the store closes.
#include "engine/KeyValueStore.h"
#include "engine/internal/StoredValue.h"

#include <map>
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
    // Each write is committed at once (synchronous=FULL); values held back
    // by a lock are tried again here, without waiting.
    void flush() override;
    // The copy is made with VACUUM INTO, so it is whole and consistent (the
    // attempts table included) even while the journal holds recent writes.
    bool startOver(std::string& keptAt, std::string& error) override;

    // The record file; empty when the record is kept in memory only.
    const std::string& path() const { return m_path; }
    bool isPersistent() const { return !m_path.empty() && !m_readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Values written but not yet in the file (a lock, a full disk, a read-only file).
    size_t pendingWrites() const { return m_pending.size(); }

    // How long a write waits for another program's lock before it is held
    // back; later calls try the held-back values again without waiting.
    static constexpr int kWriteWaitMs = 100;
    // How long closing waits to write what is still held back.
    static constexpr int kCloseWaitMs = 2000;

  private:
    enum class Outcome { Ready, BadFile, ReadOnly, Unavailable };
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
    using Values = std::map<std::string, StoredValue, std::less<>>;

    Attempt attach(const std::string& file);
    Attempt attachReadOnly(const std::string& file);
    Attempt checkWhole(const std::string& file);
    Attempt rebuildIndexes(const std::string& file);
    Attempt prepareSelect();
    void attachInMemory();
    void close();
    Attempt failure(int rc, const char* stage);
    static Values salvage(const std::string& file);
    std::optional<StoredValue> read(const std::string& key);
    void write(const std::string& key, StoredValue value);
    int upsert(const std::string& key, const StoredValue& value);
    bool writePending(int waitMs);
    void retryPending();
    const std::string& name() const;

    std::string m_path;
    bool m_readOnly = false;
    bool m_holding = false; // values are being held back by a lock or a failing disk
    Values m_pending;
    Values m_known; // everything read or written, for a read the file cannot answer
    // Declared before the statements so it is closed after they are finalised.
    std::unique_ptr<sqlite3, DbCloser> m_db;
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> m_select;
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> m_upsert;
};

} // namespace eng
