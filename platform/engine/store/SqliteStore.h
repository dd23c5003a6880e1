#pragma once
// The player's record on disk: one SQLite file, "player.sqlite", with one
// table record(key TEXT PRIMARY KEY, value) that a player can read with the
// sqlite3 tool, and the table of finished attempts (SqliteAttemptLog writes
// through the store). Every write, and every batch of writes with the
// attempts appended in it, is one committed transaction; the WAL journal
// and a busy timeout let a second copy of the game share the file safely.
//
// Opening never fails. The whole file is checked first (it is tiny): a
// damaged index is rebuilt, nothing lost; a file whose rows cannot all be
// read, or that is not a record, is moved aside (never deleted) and a fresh
// one started with whatever could still be read. A table of another version
// that refuses our writes is renamed aside in the file (kept) and a fresh
// one made with every row of it that can be read. A read-only file is read,
// and this session's changes are kept in memory only. When no file can be
// kept at all the record lives in memory for this session. Nothing throws.
//
// A record another program has locked when the game starts is tried again
// now and then (without waiting); the session runs in memory meanwhile, and
// once the record can be read it is used, with what the session wrote merged
// in so that nothing the player had is lost: the larger of two numbers, the
// record's own text, and the session's attempts appended.
//
// A write never holds up a frame for long: when another program holds the
// file's write lock past a short wait, or the disk refuses it (full), the
// value waits in memory (reads see it), attempts with it, and all are
// written in one transaction once the file takes them again, at a later
// call (which does not wait) or at the latest when the store closes.
#include "engine/AttemptLog.h"
#include "engine/KeyValueStore.h"
#include "engine/internal/StoredValue.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    void beginBatch() override;
    void endBatch() override;

    // The attempts table of the same file (see SqliteAttemptLog): a row is
    // written at once or with the batch it is appended in, and waits with
    // the values when the file cannot take them.
    void appendAttempt(const Attempt& attempt);
    // Oldest first, those still waiting last.
    std::vector<Attempt> attempts();
    // Every attempt, written or waiting (startOver clears them already).
    void forgetAttempts();
    // The copy is made with VACUUM INTO, so it is whole and consistent (the
    // attempts table included, and what waited in memory written first);
    // then the values and the attempts are cleared in one transaction.
    // Refused while the record is locked by another program at start.
    bool startOver(std::string& keptAt, std::string& error) override;

    // The record file; empty when the record is kept in memory only.
    const std::string& path() const { return m_path; }
    bool isPersistent() const { return !m_path.empty() && !m_readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    // Values and attempts written but not yet in the file (a lock, a full
    // disk, a read-only file, an open batch).
    size_t pendingWrites() const { return m_pending.size() + m_pendingAttempts.size(); }

    // How long a write waits for another program's lock before it is held
    // back; later calls try the held-back values again without waiting.
    static constexpr int kWriteWaitMs = 100;
    // How long closing waits to write what is still held back.
    static constexpr int kCloseWaitMs = 2000;

  private:
    enum class Outcome { Ready, BadFile, ReadOnly, Unavailable };
    struct Opening {
        Outcome outcome;
        std::string what;    // e.g. "is not a database (file is not a database)"
        bool locked = false; // another program holds the file
    };
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StmtFinalizer {
        void operator()(sqlite3_stmt* stmt) const;
    };

    SqliteStore() = default;
    using Values = std::map<std::string, StoredValue, std::less<>>;

    Opening attach(const std::string& file);
    Opening attachReadOnly(const std::string& file);
    Opening checkWhole(const std::string& file);
    Opening rebuildIndexes(const std::string& file);
    Opening prepareSelect();
    int tryWrites(const std::string& table);
    int adoptTable(const std::string& file, const std::string& table);
    void attachInMemory();
    void close();
    Opening failure(int rc, const char* stage);
    static Values salvage(const std::string& file);
    std::optional<StoredValue> read(const std::string& key);
    void write(const std::string& key, StoredValue value);
    int upsert(const std::string& key, const StoredValue& value);
    int commitPending(int waitMs);
    void settle(const std::string& what);
    void retryPending();
    void retryLockedFile(int waitMs = 0);
    void takeOver(SqliteStore& other);
    const std::string& name() const;

    std::string m_path;
    bool m_readOnly = false;
    bool m_holding = false; // values are being held back by a lock or a failing disk
    Values m_pending;
    std::vector<Attempt> m_pendingAttempts;
    bool m_attemptsTable = false; // the attempts table can be written
    int m_batchDepth = 0;
    std::string m_lastError;         // of the last commit that failed
    int m_lockWaitMs = kCloseWaitMs; // how long opening waits for another program's lock
    // A record locked when the game started: tried again now and then; what
    // the session wrote meanwhile is merged into it once it can be read.
    std::string m_lockedFile;
    int64_t m_nextTryMs = 0;
    Values m_sessionValues;
    std::vector<Attempt> m_sessionAttempts;
    Values m_known; // everything read or written, for a read the file cannot answer
    // Declared before the statements so it is closed after they are finalised.
    std::unique_ptr<sqlite3, DbCloser> m_db;
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> m_select;
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> m_upsert;
};

} // namespace eng
