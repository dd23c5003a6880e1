/*
 * Keeps the player's values and finished attempts in one SQLite file, falling back to an in-memory
 * database when the file cannot be used. A change first enters m_pending or m_pendingAttempts, and
 * commitPending moves both queues into the file in one transaction, so a failed commit leaves them
 * queued with m_holding set. Reads look in the queue before the table. While m_lockedFile is set,
 * changes are also kept in session copies, which retryLockedFile merges into the real file through
 * a second store whose connection takeOver then adopts. The attach functions close the connection
 * when they fail, so open can go on to another way of opening.
 */
#include "engine/store/SqliteStore.h"

#include "engine/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteAttemptLog.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#if __has_include(<pwd.h>)
#include <pwd.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace eng {

namespace {

// Reads wait this long for a lock (the WAL journal makes that rare).
constexpr int kReadWaitMs = 100;

// Suffixes SQLite adds to the database's own name. These files belong to the database, so they
// must be protected, renamed and checked for name clashes along with it.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// Looks at a link itself and not at its target, so a dangling link counts as present. A status
// that cannot be read counts as absent.
bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The record may hold the player's friends-service token: the file and its
// journals are for their owner alone, whatever the umask made of them.
void keepToOwner(const std::string& file) {
    // An in-memory record has no file whose permissions could be set.
    if (file.empty() || file == ":memory:")
        return;
    std::error_code ec;
    std::vector<std::string> paths{file};
    for (const char* companion : kCompanions)
        paths.push_back(file + companion);
    // Only regular files are changed: fs::permissions would follow a link to its target. A
    // companion that does not exist fails the same test and is skipped.
    for (const std::string& p : paths)
        if (fs::symlink_status(p, ec).type() == fs::file_type::regular)
            fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
}

// Local time to the second, 15 characters long. Two calls within one second give the same text, so
// callers that need a unique name must add a number themselves.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// A name beside the file that neither it nor its companions would overwrite.
std::string asideName(const std::string& file) {
    std::string base = file + ".bad-" + timestamp();
    // The first candidate is the plain base, the second ends in "-2". The companions' names are
    // tested too, because moveAside renames the journals to the candidate plus their suffix.
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? base : format("%s-%d", base.c_str(), n);
        bool free = !pathExists(candidate);
        for (const char* c : kCompanions)
            free = free && !pathExists(candidate + c);
        if (free)
            return candidate;
    }
}

// Renames the file, then whatever journal files belong to it, so a stale
// journal is never applied to the fresh record. Returns the new name, or an
// empty string with the reason when the file itself could not be moved.
std::string moveAside(const std::string& file, std::string& error) {
    std::string aside = asideName(file);
    std::error_code ec;
    // The main file goes first: if it cannot be moved, nothing has been touched and the journals
    // still lie beside it.
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    for (const char* c : kCompanions) {
        std::string companion = file + c;
        if (!pathExists(companion))
            continue;
        // The suffix is kept, so SQLite still finds the journal beside the renamed database. A
        // failure is only logged, because the main file has already moved and its new name must
        // still be returned.
        fs::rename(companion, aside + c, ec);
        if (ec)
            log("Player record: could not move \"%s\" aside (%s)", companion.c_str(), ec.message().c_str());
    }
    return aside;
}

// Runs a statement to the end, collecting the first column of each row.
int run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr) {
    sqlite3_stmt* raw = nullptr;
    // No tail pointer is asked for, so only the first statement of `sql` runs. A script of several
    // statements needs sqlite3_exec, as in rebuildIndexes.
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(raw);
        return rc;
    }
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (rows) {
            // A NULL column gives a null pointer and is stored as an empty string, so `rows` still
            // gets one entry per row.
            const unsigned char* text = sqlite3_column_text(raw, 0);
            rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(raw);
    // SQLITE_DONE becomes SQLITE_OK, so callers test for one success value. Rows collected before
    // an error stay in `rows`.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A file path as an SQLite URI (for opening read-only).
std::string fileUri(const std::string& path, bool immutable) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        // In a URI "?" and "#" would end the path and "%" would start an escape. A file "a?b"
        // becomes "file:a%3Fb?mode=ro". Bytes outside printable ASCII are escaped one at a time.
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7F)
            uri += format("%%%02X", c);
        else
            uri += static_cast<char>(c);
    }
    // With immutable=1 SQLite takes no locks and does not look for changes, which suits only a
    // file nobody writes meanwhile.
    return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// The low byte of a result is its primary code, so extended codes match too: SQLITE_BUSY_SNAPSHOT
// is 517, and 517 & 0xff is 5, SQLITE_BUSY.
bool isBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Leaves a cached statement ready for its next use whatever happened.
class Reset {
  public:
    explicit Reset(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Reset() {
        // A SELECT stopped at its first row keeps its read transaction open until it is reset.
        // Clearing the bindings then drops the pointers to the caller's text, which was bound
        // without a copy.
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Reset(const Reset&) = delete;
    Reset& operator=(const Reset&) = delete;

  private:
    sqlite3_stmt* m_stmt;
};

} // namespace

// sqlite3_close refuses to close while prepared statements remain, so the statements must be
// finalized before this runs. close() keeps that order.
void SqliteStore::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close(db);
}
void SqliteStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
    sqlite3_finalize(stmt);
}

// Copies the record to a file beside it, then empties the tables. On false `error` holds the
// reason and `keptAt` stays empty. On true `keptAt` names the copy, or is empty when the record
// was only in memory.
bool SqliteStore::startOver(std::string& keptAt, std::string& error) {
    keptAt.clear();
    if (m_readOnly) {
        error = "the record is read-only";
        return false;
    }
    if (!m_lockedFile.empty()) {
        // Merged into later, it would take back what the reset cleared.
        error = "the record is locked by another program";
        return false;
    }
    if (m_path.empty()) {
        // Nothing on disk to keep: this session's values simply go.
        if (m_db) {
            run(m_db.get(), "DELETE FROM record");
            if (m_attemptsTable)
                run(m_db.get(), "DELETE FROM attempts");
        }
        m_pending.clear();
        m_pendingAttempts.clear();
        m_known.clear();
        return true;
    }
    // Held-back values and attempts belong in the copy too.
    if (commitPending(kWriteWaitMs) != SQLITE_OK) {
        error = format("could not write the changes kept in memory first (%s)", m_lastError.c_str());
        return false;
    }
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    std::string copy = m_path + ".reset-" + date;
    // A second reset on the same day gets "-2" after the date, a third "-3", so an earlier copy is
    // not overwritten.
    for (int n = 2; pathExists(copy); ++n)
        copy = format("%s.reset-%s-%d", m_path.c_str(), date, n);

    sqlite3_stmt* raw = nullptr;
    // VACUUM INTO writes the whole database as one new file with no journal beside it. It cannot
    // run inside a transaction, so it comes before BEGIN.
    int rc = sqlite3_prepare_v2(m_db.get(), "VACUUM INTO ?1", -1, &raw, nullptr);
    std::unique_ptr<sqlite3_stmt, StmtFinalizer> vacuum(raw);
    if (rc == SQLITE_OK) {
        // The path is bound as a parameter and needs no quoting. SQLITE_STATIC is enough because
        // `copy` outlives the statement.
        sqlite3_bind_text(raw, 1, copy.data(), static_cast<int>(copy.size()), SQLITE_STATIC);
        rc = sqlite3_step(raw);
    }
    if (rc != SQLITE_DONE) {
        // Returning here leaves the tables as they were: nothing is deleted until the copy is
        // complete.
        error = format("could not copy it to \"%s\" (%s)", copy.c_str(), sqlite3_errmsg(m_db.get()));
        return false;
    }
    keepToOwner(copy);
    // The values and the attempts go together.
    sqlite3_busy_timeout(m_db.get(), kWriteWaitMs);
    // IMMEDIATE takes the write lock at once, so any waiting for another program happens here and
    // not between the two deletes.
    rc = run(m_db.get(), "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = run(m_db.get(), "DELETE FROM record");
    if (rc == SQLITE_OK && m_attemptsTable)
        rc = run(m_db.get(), "DELETE FROM attempts");
    if (rc == SQLITE_OK)
        rc = run(m_db.get(), "COMMIT");
    if (rc != SQLITE_OK) {
        error = format("could not clear it (%s)", sqlite3_errmsg(m_db.get()));
        // Some errors make SQLite roll back by itself. Autocommit is 0 only while the transaction
        // is still open, and only then is there something to undo.
        if (sqlite3_get_autocommit(m_db.get()) == 0)
            run(m_db.get(), "ROLLBACK");
    }
    // Restored on success and on failure alike, so later reads do not inherit the longer wait.
    sqlite3_busy_timeout(m_db.get(), kReadWaitMs);
    if (rc != SQLITE_OK)
        return false;
    m_pending.clear();
    m_pendingAttempts.clear();
    // Otherwise a later read that fails would answer with a value from before the reset.
    m_known.clear();
    m_holding = false;
    keptAt = copy;
    log("Player record \"%s\": started over; the old record is kept in \"%s\"", m_path.c_str(), copy.c_str());
    return true;
}

// Clears the queue and the session copy as well as the table. Rows left in either would come back
// with the next commit or with the merge into a locked file.
void SqliteStore::forgetAttempts() {
    m_pendingAttempts.clear();
    m_sessionAttempts.clear();
    if (m_db && m_attemptsTable && run(m_db.get(), "DELETE FROM attempts") != SQLITE_OK)
        log("Attempt history: could not clear it (%s)", sqlite3_errmsg(m_db.get()));
}

// Tries an absolute XDG_DATA_HOME, then HOME, then the home folder from the user database, and
// last a folder relative to the working directory. A HOME of "/home/a" gives
// "/home/a/.local/share/zintara".
std::string SqliteStore::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdg && xdg[0] == '/')
        return (fs::path(xdg) / "zintara").string();
    const char* home = std::getenv("HOME");
    std::string homeDir = home ? home : "";
#if __has_include(<pwd.h>)
    // HOME can be unset or empty, and the user database is asked in both cases.
    if (homeDir.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            homeDir = pw->pw_dir;
    }
#endif
    if (homeDir.empty())
        return "zintara";
    return (fs::path(homeDir) / ".local" / "share" / "zintara").string();
}

// Returns a store in every case, never null. When no file can be used, the store works on an
// in-memory database and the log says why.
std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& dataDir) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    fs::path dir = dataDir.empty() ? fs::path(".") : fs::path(dataDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string file = (dir / kFileName).string();
    // A folder error matters only when the file cannot be seen there. If the record exists, attach
    // decides whether it can be used.
    if (ec && !pathExists(file)) {
        log("Player record: cannot create the folder \"%s\" (%s); the record will not be kept this session",
            dir.string().c_str(), ec.message().c_str());
        store->attachInMemory();
        return store;
    }

    // The outcome picks the path below: ReadOnly tries again without writing, BadFile replaces the
    // file, a lock postpones the merge, and anything else leaves the file alone.
    Opening first = store->attach(file);
    if (first.outcome == Outcome::Ready)
        return store;
    if (first.outcome == Outcome::ReadOnly) {
        Opening readOnly = store->attachReadOnly(file);
        if (readOnly.outcome == Outcome::Ready) {
            log("Player record \"%s\" %s; it is read, but progress will not be kept this session",
                file.c_str(), first.what.c_str());
            return store;
        }
        // From here the read-only attempt decides. A write-protected file that also proves corrupt
        // is handled as a bad file below.
        first = readOnly;
    }

    // Salvaging comes before the move, because it opens the file by its present name. Only a
    // corrupt record is salvaged. A file that is no database, or is laid out differently, carries
    // nothing over.
    if (first.outcome == Outcome::BadFile && pathExists(file)) {
        // Whatever rows can still be read go into the fresh record.
        Values saved = first.what.starts_with("is corrupt") ? salvage(file) : Values();
        std::string error;
        std::string aside = moveAside(file, error);
        if (aside.empty()) {
            log("Player record \"%s\" %s and cannot be moved aside (%s); the record will not be kept this "
                "session",
                file.c_str(), first.what.c_str(), error.c_str());
        } else {
            // The name is free now, so this attach creates a new file with empty tables.
            Opening fresh = store->attach(file);
            std::string carried = saved.empty()
                                      ? std::string()
                                      : format(" with the %zu values that could still be read", saved.size());
            if (fresh.outcome == Outcome::Ready) {
                log("Player record \"%s\" %s; moved it aside to \"%s\" and started a fresh record%s",
                    file.c_str(), first.what.c_str(), aside.c_str(), carried.c_str());
                store->m_pending = std::move(saved);
                // If this commit fails, the values stay queued: reads find them there, and the
                // next write or the destructor tries again.
                store->commitPending(kCloseWaitMs);
                return store;
            }
            log("Player record \"%s\" %s; moved it aside to \"%s\" but cannot create a fresh one (%s); the "
                "record "
                "will not be kept this session",
                file.c_str(), first.what.c_str(), aside.c_str(), fresh.what.c_str());
        }
    } else if (first.outcome == Outcome::BadFile) {
        log("Player record: cannot create \"%s\" (%s); the record will not be kept this session",
            file.c_str(), first.what.c_str());
    } else if (first.locked) {
        log("Player record \"%s\" is locked by another program (%s); this session is kept in memory and "
            "merged into it as soon as it can be read",
            file.c_str(), first.what.c_str());
        store->attachInMemory();
        // Set only after the in-memory attach. From now on write and appendAttempt also keep the
        // session copies the merge will need.
        store->m_lockedFile = file;
        return store;
    } else {
        // Out of space, an I/O error: the file may be fine, so leave it be.
        log("Player record \"%s\" cannot be used now: %s; the record will not be kept this session",
            file.c_str(), first.what.c_str());
    }
    // Reached by the branches that have not returned, including a bad file that could not be moved
    // and a fresh one that could not be created.
    store->attachInMemory();
    return store;
}

SqliteStore::~SqliteStore() {
    // The locked file comes first: a merge that succeeds replaces this store's connection and may
    // leave changes queued, which the block below then writes.
    if (!m_lockedFile.empty()) {
        // A last try, waiting as a held-back write does.
        retryLockedFile(kCloseWaitMs);
        if (!m_lockedFile.empty() && (!m_sessionValues.empty() || !m_sessionAttempts.empty()))
            log("Player record \"%s\" is still locked by another program; this session's %zu values and %zu "
                "attempts are lost",
                m_lockedFile.c_str(), m_sessionValues.size(), m_sessionAttempts.size());
    }
    // A read-only store, or one whose upsert was never prepared, has nowhere to write its queue.
    if (pendingWrites() > 0 && !m_readOnly && m_upsert) {
        size_t held = pendingWrites();
        if (commitPending(kCloseWaitMs) != SQLITE_OK)
            log("Player record \"%s\": %zu changes could not be written before closing and are lost",
                name().c_str(), held);
    }
    close();
}

// The statements go before the connection, which could not be closed otherwise. The queues,
// m_known and m_path are left alone, so waiting changes outlive a change of connection.
void SqliteStore::close() {
    m_attemptsTable = false;
    m_select.reset();
    m_upsert.reset();
    m_db.reset();
}

// Closes the connection and turns an SQLite code into the outcome open acts on. The message is
// fetched first, because it belongs to the connection being closed.
SqliteStore::Opening SqliteStore::failure(int rc, const char* stage) {
    // The connection's own message when it reported this error; the generic one otherwise.
    std::string detail =
        m_db && sqlite3_errcode(m_db.get()) == rc ? sqlite3_errmsg(m_db.get()) : sqlite3_errstr(rc);
    close();
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return {Outcome::BadFile, "is not a database (" + detail + ")"};
    case SQLITE_CORRUPT:
        // open() looks for the prefix "is corrupt" to decide whether rows are salvaged, so this
        // wording is part of the logic.
        return {Outcome::BadFile, "is corrupt (" + detail + ")"};
    case SQLITE_ERROR:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
        // A database, but not laid out as our record.
        return {Outcome::BadFile, format("is not a player record (%s: %s)", stage, detail.c_str())};
    // These codes send open() on to attachReadOnly, since a file that cannot be written may still
    // be readable.
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return {Outcome::ReadOnly, "cannot be written (" + detail + ")"};
    default:
        // A full disk, an I/O error and a lock end here. Only a lock sets the last field, which
        // makes open() keep the session for a later merge.
        return {Outcome::Unavailable, format("%s failed (%s)", stage, detail.c_str()), isBusy(rc)};
    }
}

// The full check, not the quick one: a damaged index reads keys as absent
// and lets writes add second rows. Damage to indexes alone is rebuilt.
SqliteStore::Opening SqliteStore::checkWhole(const std::string& file) {
    // integrity_check answers with the single row "ok", or with one row for each problem found.
    std::vector<std::string> problems;
    if (int rc = run(m_db.get(), "PRAGMA integrity_check", &problems); rc != SQLITE_OK)
        return failure(rc, "check");
    if (problems.size() == 1 && problems[0] == "ok")
        return {Outcome::Ready, {}};
    // Each message must mention an index, as in "row 3 missing from index ...". A single other
    // message means the table's own data may be damaged, and the file counts as corrupt.
    const bool onlyIndexes =
        !problems.empty() && std::all_of(problems.begin(), problems.end(),
                                         [](const auto& p) { return p.find("index") != std::string::npos; });
    // Rebuilding writes to the file, so a record opened read-only goes on to be reported as
    // corrupt.
    if (onlyIndexes && !m_readOnly)
        return rebuildIndexes(file);
    close();
    return {Outcome::BadFile, "is corrupt (integrity_check: " +
                                  (problems.empty() ? std::string("no answer") : problems[0]) + ")"};
}

// The table is copied without looking at its index, one row per key (the
// last written, where a damaged index let a key be written twice).
SqliteStore::Opening SqliteStore::rebuildIndexes(const std::string& file) {
    std::vector<std::string> repeated;
    // Counts the surplus rows: keys a, a, b give 3 - 2 = 1. NOT INDEXED keeps SQLite from reading
    // the damaged index for the answer.
    int rc = run(m_db.get(), "SELECT count(*) - count(DISTINCT key) FROM record NOT INDEXED", &repeated);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(
            m_db.get(),
            "BEGIN IMMEDIATE;"
            "CREATE TABLE record_rebuilt(key TEXT PRIMARY KEY, value);"
            "INSERT INTO record_rebuilt SELECT key, value FROM record NOT INDEXED WHERE rowid IN "
            "(SELECT max(rowid) FROM record NOT INDEXED GROUP BY key);"
            "DROP TABLE record;"
            "ALTER TABLE record_rebuilt RENAME TO record;"
            "COMMIT",
            nullptr, nullptr, nullptr);
    // sqlite3_exec stops at the first statement that fails, which can leave the transaction open.
    // Rolling it back keeps the old table as it was.
    if (rc != SQLITE_OK) {
        if (sqlite3_get_autocommit(m_db.get()) == 0)
            run(m_db.get(), "ROLLBACK");
        close();
        return {Outcome::BadFile, format("is corrupt (its index cannot be rebuilt: %s)", sqlite3_errstr(rc))};
    }
    // Only the record table and its own index were made anew. Damage to another table's index
    // still shows here, and the file is then given up as corrupt.
    std::vector<std::string> check;
    if ((rc = run(m_db.get(), "PRAGMA integrity_check", &check)) != SQLITE_OK)
        return failure(rc, "check");
    if (check.size() != 1 || check[0] != "ok") {
        close();
        return {Outcome::BadFile, "is corrupt (integrity_check after rebuilding: " +
                                      (check.empty() ? std::string("no answer") : check[0]) + ")"};
    }
    const std::string twice = repeated.empty() || repeated[0] == "0"
                                  ? std::string("nothing was lost")
                                  : "kept the last value of " + repeated[0] + " keys written twice";
    log("Player record \"%s\" had a damaged index; rebuilt it (%s)", file.c_str(), twice.c_str());
    return {Outcome::Ready, {}};
}

// Our writes into a table, tried and undone, and our reads of it: SQLITE_OK
// when both work.
int SqliteStore::tryWrites(const std::string& table) {
    // Preparing the SELECT is enough to show that the columns it reads exist, so it is finalized
    // without being run.
    if (table == "attempts") {
        sqlite3_stmt* select = nullptr;
        const int rc = sqlite3_prepare_v2(m_db.get(), SqliteAttemptLog::kSelect, -1, &select, nullptr);
        sqlite3_finalize(select);
        if (rc != SQLITE_OK)
            return rc;
    }
    // Outside a transaction a savepoint opens one of its own, so the trial rows are never
    // committed.
    if (run(m_db.get(), "SAVEPOINT zintara_probe") != SQLITE_OK)
        return SQLITE_OK; // cannot tell (busy): the writes themselves will say
    // A record's key is written new and then over (a trigger may refuse either).
    const char* const upsert = "INSERT INTO record(key, value) VALUES ('zintara-probe-1', 1), "
                               "('zintara-probe-2', 'x'), ('zintara-probe-3', 0.5) "
                               "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
    // The three rows hold an integer, a text and a real, because a CHECK on the value's type may
    // accept one and refuse another.
    int rc = table == "record" ? run(m_db.get(), upsert)
                               : SqliteAttemptLog::insert(m_db.get(), Attempt{.level = 1, .kind = "seconds"});
    // The keys exist by now, so the same statement takes its ON CONFLICT branch and tries the
    // update.
    if (rc == SQLITE_OK && table == "record")
        rc = run(m_db.get(), upsert);
    // ROLLBACK TO undoes the rows but leaves the savepoint open. RELEASE then ends it, and with it
    // the transaction and its lock.
    run(m_db.get(), "ROLLBACK TO zintara_probe");
    run(m_db.get(), "RELEASE zintara_probe");
    return rc;
}

// A table of another version can pass for ours and still refuse our writes
// (a CHECK, a trigger, an integer key, a column more or one missing). Such a
// table is renamed aside, kept as it is, and a fresh one made holding every
// row of it that can be read. Anything but SQLITE_OK: neither could be done.
int SqliteStore::adoptTable(const std::string& file, const std::string& table) {
    // Only these codes say that the table itself refuses our rows. A lock or a full disk says
    // nothing about its layout, so the table is left in place.
    const int refused = tryWrites(table) & 0xff;
    if (refused != SQLITE_CONSTRAINT && refused != SQLITE_MISMATCH && refused != SQLITE_ERROR)
        return SQLITE_OK;
    const std::string why = sqlite3_errstr(refused);
    std::string aside;
    // Looks for a name no table, index or trigger has yet. A second try within the same second
    // ends in "_2".
    for (int n = 1; aside.empty(); ++n) {
        std::string name = table + "_aside_" + timestamp() + (n == 1 ? std::string() : format("_%d", n));
        std::vector<std::string> taken;
        run(m_db.get(), ("SELECT 1 FROM sqlite_master WHERE name = '" + name + "'").c_str(), &taken);
        if (taken.empty())
            aside = name;
    }
    std::string copy;
    if (table == "record") {
        // The cast can make two keys equal: the integer 7 and the text '7' both become '7'.
        // Copying in rowid order with OR REPLACE lets the later row win.
        copy = "INSERT OR REPLACE INTO record(key, value) SELECT CAST(key AS TEXT), value FROM \"" + aside +
               "\" WHERE key IS NOT NULL ORDER BY rowid";
    } else {
        // Columns it lacks read as nothing; a row without a level cannot be placed.
        std::vector<std::string> have;
        run(m_db.get(), ("SELECT name FROM pragma_table_info('" + table + "')").c_str(), &have);
        // Each column is paired with the value that stands in for a missing or NULL one. The level
        // has none, since rows without a level are filtered out below.
        const std::pair<const char*, const char*> ours[] = {
            {"level", "NULL"}, {"finished_at", "0"},     {"result", "0"},
            {"kind", "''"},    {"lower_is_better", "1"}, {"stars", "0"},
            {"award", "0"},    {"skipped", "0"},         {"seconds_played", "0"}};
        std::string names, values;
        for (const auto& [column, otherwise] : ours) {
            // An old table with stars gives "coalesce(stars, 0)", one without it "coalesce(NULL,
            // 0)". Both lists keep the same length and order whichever columns exist.
            const bool present = std::find(have.begin(), have.end(), column) != have.end();
            names += std::string(names.empty() ? "" : ", ") + column;
            values += std::string(values.empty() ? "" : ", ") + "coalesce(" +
                      (present ? std::string(column) : std::string("NULL")) + ", " + otherwise + ")";
        }
        // Without a level column no row can be placed, so "WHERE 0" copies nothing and the fresh
        // table starts empty.
        const bool levels = std::find(have.begin(), have.end(), "level") != have.end();
        copy = "INSERT INTO attempts(" + names + ") SELECT " + values + " FROM \"" + aside + "\"" +
               (levels ? " WHERE level IS NOT NULL" : " WHERE 0") + " ORDER BY rowid";
    }
    const std::string create = table == "record"
                                   ? std::string("CREATE TABLE record(key TEXT PRIMARY KEY, value)")
                                   : SqliteAttemptLog::kCreate;
    // Rename, create and copy share one transaction, so a failure part-way leaves the old table
    // under its own name. The rename comes first to free that name.
    int rc = run(m_db.get(), "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK)
        rc = run(m_db.get(), ("ALTER TABLE \"" + table + "\" RENAME TO \"" + aside + "\"").c_str());
    if (rc == SQLITE_OK)
        rc = run(m_db.get(), create.c_str());
    if (rc == SQLITE_OK)
        rc = run(m_db.get(), copy.c_str());
    // Counts the rows of the INSERT just run, for the log line after the commit.
    const int carried = sqlite3_changes(m_db.get());
    if (rc == SQLITE_OK)
        rc = run(m_db.get(), "COMMIT");
    if (rc != SQLITE_OK) {
        // Logged before the ROLLBACK, which would replace the connection's error message with its
        // own result.
        log("Player record \"%s\": its table \"%s\" refuses this game's writes (%s) and cannot be set aside "
            "(%s)",
            file.c_str(), table.c_str(), why.c_str(), sqlite3_errmsg(m_db.get()));
        if (sqlite3_get_autocommit(m_db.get()) == 0)
            run(m_db.get(), "ROLLBACK");
        return rc;
    }
    log("Player record \"%s\": its table \"%s\" refuses this game's writes (%s); kept it as \"%s\" and made "
        "a "
        "fresh one with the %d rows that could be read",
        file.c_str(), table.c_str(), why.c_str(), aside.c_str(), carried);
    return SQLITE_OK;
}

// The statement is kept for the life of the connection, which the PERSISTENT flag tells SQLite. A
// table without the expected columns already fails here, and failure() then closes the connection.
SqliteStore::Opening SqliteStore::prepareSelect() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(m_db.get(), "SELECT value FROM record WHERE key = ?1", -1,
                                SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    m_select.reset(stmt);
    if (rc != SQLITE_OK)
        return failure(rc, "schema");
    return {Outcome::Ready, {}};
}

// Makes `file` this store's writable record, creating it when absent. On any outcome but Ready the
// connection is closed again. The queues are not touched, so values already waiting can be
// committed afterwards.
SqliteStore::Opening SqliteStore::attach(const std::string& file) {
    close();
    m_readOnly = false;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    m_db.reset(raw); // closed even when opening failed
    if (rc != SQLITE_OK)
        return failure(rc, "open");
    // Until the file is known to be ours, closing must leave it and its
    // journal exactly as found: no checkpoint, no deleting a stale -wal.
    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The wait while opening is set apart from later ones: retryLockedFile makes it 0 so that an
    // attempt during play does not block.
    sqlite3_busy_timeout(m_db.get(), m_lockWaitMs);
    // SQLite may open a write-protected file read-only even though writing was asked for.
    // Reporting that as an error leads open() to attachReadOnly.
    if (sqlite3_db_readonly(m_db.get(), "main") == 1)
        return failure(SQLITE_READONLY, "open");

    // Recognise the layout before writing anything, so someone else's
    // database is moved aside untouched: ours is empty or has our table.
    std::vector<std::string> tables, columns;
    if ((rc = run(m_db.get(), "SELECT count(*) FROM sqlite_master", &tables)) != SQLITE_OK ||
        (rc = run(m_db.get(),
                  "SELECT count(*) FROM pragma_table_info('record') "
                  "WHERE (name = 'key' AND pk = 1) OR name = 'value'",
                  &columns)) != SQLITE_OK)
        return failure(rc, "layout");
    bool empty = tables.size() == 1 && tables[0] == "0";
    // Two rows match only when `key` is the first primary key column and `value` exists as well.
    // With a plain `key` column the count is 1, and the file is not taken for a record.
    bool ours = columns.size() == 1 && columns[0] == "2";
    if (!empty && !ours) {
        close();
        return {Outcome::BadFile, "is not a player record (it holds other tables)"};
    }
    keepToOwner(file);
    if (Opening a = checkWhole(file); a.outcome != Outcome::Ready)
        return a;

    std::vector<std::string> mode;
    if ((rc = run(m_db.get(), "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
        return failure(rc, "journal");
    if (mode.empty() || mode[0] != "wal") {
        // Still a working record, only without WAL (a file system without shared
        // memory). A build without WAL at all (the browser's) has nothing to report.
        if (file != ":memory:" && !sqlite3_compileoption_used("OMIT_WAL"))
            log("Player record \"%s\": WAL journal unavailable, using \"%s\"", file.c_str(),
                mode.empty() ? "?" : mode[0].c_str());
    }
    // With FULL, SQLite syncs the journal at each commit, so a committed change is meant to
    // survive a loss of power.
    if ((rc = run(m_db.get(), "PRAGMA synchronous=FULL")) != SQLITE_OK)
        return failure(rc, "synchronous");
    if ((rc = run(m_db.get(), "CREATE TABLE IF NOT EXISTS record(key TEXT PRIMARY KEY, value)")) != SQLITE_OK)
        return failure(rc, "schema");
    // This table is optional: without it the record still works, and attempts wait in
    // m_pendingAttempts.
    m_attemptsTable = run(m_db.get(), SqliteAttemptLog::kCreate) == SQLITE_OK;
    if (!m_attemptsTable)
        log("Attempt history: cannot add its table to \"%s\" (%s); attempts are kept until the game ends",
            file.c_str(), sqlite3_errmsg(m_db.get()));
    // The record table must accept writes or the attach fails. A failure with the attempts table,
    // below, only switches that table off.
    if ((rc = adoptTable(file, "record")) != SQLITE_OK)
        return failure(rc, "schema");
    if (m_attemptsTable && adoptTable(file, "attempts") != SQLITE_OK)
        m_attemptsTable = false;

    if (Opening a = prepareSelect(); a.outcome != Outcome::Ready)
        return a;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v3(m_db.get(),
                            "INSERT INTO record(key, value) VALUES(?1, ?2) "
                            "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    m_upsert.reset(stmt);
    if (rc != SQLITE_OK)
        return failure(rc, "schema");

    // The file is known to be ours by now, so closing may checkpoint the journal and delete it
    // again.
    sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(m_db.get(), kReadWaitMs);
    // An empty m_path marks a record held in memory. startOver and name() rely on that.
    m_path = file == ":memory:" ? std::string() : file;
    return {Outcome::Ready, {}};
}

// Read-only: through the journal when the folder lets SQLite share it,
// else as a file nobody changes (a read-only folder cannot hold a journal).
SqliteStore::Opening SqliteStore::attachReadOnly(const std::string& file) {
    Opening last{Outcome::BadFile, "cannot be read"};
    // The first pass takes locks and reads the journal as usual; the second treats the file as
    // unchanging. Errors in opening or reading the layout move on to the next pass, while a
    // foreign layout or a failed check ends the search.
    for (bool immutable : {false, true}) {
        close();
        // Set before checkWhole, which would otherwise try to rebuild a damaged index in a file
        // opened for reading.
        m_readOnly = true;
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(fileUri(file, immutable).c_str(), &raw,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        m_db.reset(raw);
        if (rc != SQLITE_OK) {
            last = failure(rc, "open");
            continue;
        }
        sqlite3_busy_timeout(m_db.get(), kReadWaitMs);
        std::vector<std::string> tables, columns;
        if ((rc = run(m_db.get(), "SELECT count(*) FROM sqlite_master", &tables)) != SQLITE_OK ||
            (rc = run(m_db.get(),
                      "SELECT count(*) FROM pragma_table_info('record') "
                      "WHERE (name = 'key' AND pk = 1) OR name = 'value'",
                      &columns)) != SQLITE_OK) {
            last = failure(rc, "layout");
            continue;
        }
        const bool empty = tables.size() == 1 && tables[0] == "0";
        const bool ours = columns.size() == 1 && columns[0] == "2";
        if (!empty && !ours) {
            close();
            m_readOnly = false;
            return {Outcome::BadFile, "is not a player record (it holds other tables)"};
        }
        if (Opening a = checkWhole(file); a.outcome != Outcome::Ready) {
            m_readOnly = false;
            return a;
        }
        // An empty database has no record table to select from. m_select then stays null, and
        // reads give their defaults.
        if (ours) {
            if (Opening a = prepareSelect(); a.outcome != Outcome::Ready) {
                last = a;
                continue;
            }
        }
        m_path = file;
        return {Outcome::Ready, {}};
    }
    m_readOnly = false;
    return last;
}

// The path is cleared first, because attach sets it only when it succeeds and name() would
// otherwise go on naming a file.
void SqliteStore::attachInMemory() {
    m_path.clear();
    Opening a = attach(":memory:");
    // Only when memory itself runs out; reads then give defaults, writes are dropped.
    if (a.outcome != Outcome::Ready)
        log("Player record: no in-memory record either (%s)", a.what.c_str());
}

// The rows of a damaged record that can still be read, in file order, until
// the first that cannot.
SqliteStore::Values SqliteStore::salvage(const std::string& file) {
    Values values;
    sqlite3* db = nullptr;
    // Opened as immutable, so neither a lock nor a missing shared-memory file stands in the way of
    // reading what is left.
    if (sqlite3_open_v2(fileUri(file, true).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // Walking the table without its index still finds rows the index has lost. When a key
        // turns up twice, the later row replaces the earlier one.
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM record NOT INDEXED", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                if (!key)
                    continue;
                switch (sqlite3_column_type(stmt, 1)) {
                case SQLITE_INTEGER:
                    values[key] = StoredValue::ofInteger(sqlite3_column_int64(stmt, 1));
                    break;
                case SQLITE_FLOAT:
                    values[key] = StoredValue::ofReal(sqlite3_column_double(stmt, 1));
                    break;
                // A NULL value is not carried over, so its key is simply absent from the fresh
                // record.
                case SQLITE_NULL:
                    break;
                // Text and blobs both become text. The length comes from SQLite and not from a
                // terminator, so embedded zero bytes are kept.
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                    values[key] = StoredValue::ofText(
                        std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 1))));
                }
                }
            }
        }
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on both
    // paths. Closing null does nothing.
    sqlite3_close(db);
    return values;
}

const std::string& SqliteStore::name() const {
    static const std::string memory = "(in memory)";
    return m_path.empty() ? memory : m_path;
}

// Looks in the queue, then in the table, and only when the table cannot be read in m_known.
// Nothing is returned for a missing key, so the caller's default applies.
std::optional<StoredValue> SqliteStore::read(const std::string& key) {
    retryLockedFile();
    // Comes before the lookup, because a retry that succeeds empties the queue and the value must
    // then be found in the table.
    retryPending();
    if (auto it = m_pending.find(key); it != m_pending.end())
        return it->second;
    if (!m_select)
        return std::nullopt;
    sqlite3_stmt* stmt = m_select.get();
    Reset reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) {
        // The table answered that the key is gone, so a later failed read must not bring back its
        // old value.
        m_known.erase(key);
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        log("Player record \"%s\": could not read \"%s\" (%s)", name().c_str(), key.c_str(),
            sqlite3_errmsg(m_db.get()));
        // What it held when last seen is better than a default written back over it.
        if (auto it = m_known.find(key); it != m_known.end())
            return it->second;
        return std::nullopt;
    }
    StoredValue value;
    switch (sqlite3_column_type(stmt, 0)) {
    case SQLITE_INTEGER:
        value = StoredValue::ofInteger(sqlite3_column_int64(stmt, 0));
        break;
    case SQLITE_FLOAT:
        value = StoredValue::ofReal(sqlite3_column_double(stmt, 0));
        break;
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        value = StoredValue::ofText(
            std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0))));
        break;
    }
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        value = StoredValue::ofText(
            std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0))));
        break;
    }
    // A NULL leaves the value as constructed. The row exists all the same, so has() answers true
    // for it.
    default:
        break;
    }
    m_known[key] = value;
    return value;
}

// Writes one value with the cached statement, inside the transaction commitPending has opened. Key
// and text are bound without a copy and must stay unchanged until Reset clears the bindings on
// return.
int SqliteStore::upsert(const std::string& key, const StoredValue& value) {
    sqlite3_stmt* stmt = m_upsert.get();
    Reset reset(stmt);
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const StoredValue::Held& held = value.held();
    if (auto* i = std::get_if<long long>(&held))
        sqlite3_bind_int64(stmt, 2, *i);
    else if (auto* d = std::get_if<double>(&held))
        sqlite3_bind_double(stmt, 2, *d);
    else if (auto* t = std::get_if<std::string>(&held))
        sqlite3_bind_text(stmt, 2, t->data(), static_cast<int>(t->size()), SQLITE_STATIC);
    else
        sqlite3_bind_null(stmt, 2);
    int rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void SqliteStore::write(const std::string& key, StoredValue value) {
    if (!m_lockedFile.empty())
        m_sessionValues[key] = value;
    m_known[key] = value;
    // Comes last because it moves the value away. A key written again before the commit replaces
    // its entry, so only the last value reaches the file.
    m_pending[key] = std::move(value);
    settle("\"" + key + "\"");
}

void SqliteStore::appendAttempt(const Attempt& attempt) {
    if (!m_lockedFile.empty())
        m_sessionAttempts.push_back(attempt);
    m_pendingAttempts.push_back(attempt);
    settle("a finished attempt");
}

std::vector<Attempt> SqliteStore::attempts() {
    retryLockedFile();
    retryPending();
    std::vector<Attempt> rows;
    // Asks the database itself and not m_attemptsTable, which attachReadOnly leaves false even
    // when the file has attempts to show.
    if (m_db && SqliteAttemptLog::hasTable(m_db.get()) && !SqliteAttemptLog::readAll(m_db.get(), rows))
        log("Player record \"%s\": could not read the attempts (%s)", name().c_str(),
            sqlite3_errmsg(m_db.get()));
    // Queued attempts were made after the stored ones, so appending them keeps the list oldest
    // first.
    rows.insert(rows.end(), m_pendingAttempts.begin(), m_pendingAttempts.end());
    return rows;
}

void SqliteStore::beginBatch() {
    ++m_batchDepth;
}

void SqliteStore::endBatch() {
    // Only the outermost end writes: begin, begin, end, end takes the depth through 1, 2, 1, 0. An
    // end without a begin changes nothing.
    if (m_batchDepth > 0 && --m_batchDepth == 0 && pendingWrites() > 0)
        settle(format("%zu changes made together", pendingWrites()));
}

// After a change: everything waiting goes to the file at once, in one
// transaction, unless a batch is still open or the file is held back.
void SqliteStore::settle(const std::string& what) {
    if (m_batchDepth > 0 || !m_upsert)
        return; // read-only, or no record at all: this session keeps it
    // The file has already refused a write, and that was logged. This tries again without waiting
    // and without another log line.
    if (m_holding) {
        retryPending();
        return;
    }
    const int rc = commitPending(kWriteWaitMs);
    if (rc == SQLITE_OK)
        return;
    // Stays set until a commit succeeds, so a lock that lasts costs one wait and one log line, not
    // one for each change.
    m_holding = true;
    if (isBusy(rc))
        log("Player record \"%s\" is locked by another program; changes are kept in memory and written when "
            "it is free",
            name().c_str());
    else
        log("Player record \"%s\": could not store %s (%s); changes are kept in memory and tried again",
            name().c_str(), what.c_str(), m_lastError.c_str());
}

// Every waiting value and attempt in one transaction, waiting at most
// `waitMs` for the lock. Attempts wait on when the file has no table for them.
int SqliteStore::commitPending(int waitMs) {
    const bool rows = m_attemptsTable && !m_pendingAttempts.empty();
    // Attempts without a table do not count as work, so a store holding nothing else reports
    // success and opens no transaction.
    if (m_pending.empty() && !rows)
        return SQLITE_OK;
    if (!m_upsert)
        return SQLITE_READONLY;
    sqlite3_busy_timeout(m_db.get(), waitMs);
    int rc = run(m_db.get(), "BEGIN IMMEDIATE");
    // Both loops stop at the first error, and COMMIT runs only if all rows went in, so values and
    // attempts written together are stored together or not at all.
    for (auto it = m_pending.begin(); rc == SQLITE_OK && it != m_pending.end(); ++it)
        rc = upsert(it->first, it->second);
    for (size_t i = 0; rows && rc == SQLITE_OK && i < m_pendingAttempts.size(); ++i)
        rc = SqliteAttemptLog::insert(m_db.get(), m_pendingAttempts[i]);
    if (rc == SQLITE_OK)
        rc = run(m_db.get(), "COMMIT");
    if (rc != SQLITE_OK) {
        // Fetched before the ROLLBACK, which would overwrite the connection's message. When the
        // connection's last code is a different one, the general text for `rc` is used.
        m_lastError = sqlite3_errcode(m_db.get()) == rc ? sqlite3_errmsg(m_db.get()) : sqlite3_errstr(rc);
        if (sqlite3_get_autocommit(m_db.get()) == 0)
            run(m_db.get(), "ROLLBACK");
    }
    sqlite3_busy_timeout(m_db.get(), kReadWaitMs);
    if (rc != SQLITE_OK)
        return rc;
    // Counted before the queues are emptied. Three values and two attempts make 5, or 3 when the
    // file has no table for the attempts.
    const size_t written = m_pending.size() + (rows ? m_pendingAttempts.size() : 0);
    if (m_holding)
        log("Player record \"%s\": wrote the %zu changes kept in memory", name().c_str(), written);
    // Emptied only after the COMMIT has succeeded, so an earlier error return leaves the changes
    // queued for another try.
    m_pending.clear();
    if (rows)
        m_pendingAttempts.clear();
    m_holding = false;
    return SQLITE_OK;
}

// Without waiting, so a frame is never held up: a lock still held answers at
// once. Never inside a batch, which is written whole when it ends.
void SqliteStore::retryPending() {
    if (!m_holding || m_readOnly || !m_upsert || m_batchDepth > 0)
        return;
    // The result can be ignored: after a failure the queue and m_holding are unchanged, and a
    // later call tries again.
    commitPending(0);
}

void SqliteStore::flush() {
    // The locked file goes first, since a merge can leave changes queued on the connection taken
    // over.
    retryLockedFile();
    retryPending();
}

// At most twice a second, and without waiting: a frame is never held up.
// Only closing waits (`waitMs`).
void SqliteStore::retryLockedFile(int waitMs) {
    if (m_lockedFile.empty() || m_batchDepth > 0)
        return;
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    // A try at 1000 ms sets the next to 1500, so a call at 1200 returns at once. A call that is
    // willing to wait skips this limit.
    if (now < m_nextTryMs && waitMs == 0)
        return;
    m_nextTryMs = now + 500;
    std::unique_ptr<SqliteStore> file(new SqliteStore());
    file->m_lockWaitMs = waitMs;
    // A separate store opens the file, so this one goes on working from memory until the other is
    // ready to replace it.
    Opening opened = file->attach(m_lockedFile);
    if (opened.outcome != Outcome::Ready) {
        if (!opened.locked) {
            log("Player record \"%s\" %s; this session stays in memory", m_lockedFile.c_str(),
                opened.what.c_str());
            // The lock is gone but the file cannot be used. Clearing the name ends the retries,
            // and the session stays in the in-memory database.
            m_lockedFile.clear();
        }
        return;
    }
    // Nothing the player had is lost: the game's rule first; of two numbers
    // the larger, of texts the record's, for the keys it leaves.
    {
        // While the batch is open the writes collect in file->m_pending. They are committed
        // together when this scope ends, before takeOver runs.
        Batch merge(*file);
        if (mergeRule()) {
            MemoryStore session;
            for (auto& [key, mine] : m_sessionValues) {
                // The rule gets the session as a plain store: values that read as an int are set
                // as ints, the others as text.
                if (const std::optional<int> n = mine.asInt())
                    session.setInt(key, *n);
                else
                    session.setString(key, mine.toString(""));
            }
            mergeRule()(*file, session);
        }
        // What is queued now is what the rule wrote, and those keys are settled. It must be a
        // copy, because the loop below adds to the same queue.
        const Values ruled = file->m_pending;
        for (auto& [key, mine] : m_sessionValues) {
            if (ruled.contains(key))
                continue;
            std::optional<StoredValue> theirs = file->read(key);
            const std::optional<int> a = theirs ? theirs->asInt() : std::nullopt;
            const std::optional<int> b = mine.asInt();
            // A record of 40 and a session of 55 give 55; the other way round the record stays. If
            // either side is not a number the record's value is kept, and a key it lacks is taken
            // from the session.
            if (!theirs || (a && b && *b > *a))
                file->write(key, mine);
        }
        for (const Attempt& attempt : m_sessionAttempts)
            file->appendAttempt(attempt);
    }
    log("Player record \"%s\" can be read now; merged this session into it (%zu values, %zu attempts)",
        m_lockedFile.c_str(), m_sessionValues.size(), m_sessionAttempts.size());
    m_lockedFile.clear();
    m_sessionValues.clear();
    m_sessionAttempts.clear();
    // If the merge could not be committed, its changes are still queued in the other store and
    // move over with m_holding, to be tried again.
    takeOver(*file);
}

// This store goes on with the other's connection and state.
void SqliteStore::takeOver(SqliteStore& other) {
    // Drops the in-memory database. This store's own queues are replaced below, which loses
    // nothing because the merge has already used the session copies.
    close();
    m_path = std::move(other.m_path);
    m_readOnly = other.m_readOnly;
    m_holding = other.m_holding;
    m_pending = std::move(other.m_pending);
    m_pendingAttempts = std::move(other.m_pendingAttempts);
    m_attemptsTable = other.m_attemptsTable;
    m_known = std::move(other.m_known);
    m_lastError = std::move(other.m_lastError);
    // The connection and both statements must move together, since the statements belong to that
    // connection. The other store is left without an upsert, so its destructor writes nothing.
    m_db = std::move(other.m_db);
    m_select = std::move(other.m_select);
    m_upsert = std::move(other.m_upsert);
    other.m_attemptsTable = false;
}

int SqliteStore::getInt(const std::string& key, int defaultValue) {
    auto v = read(key);
    std::optional<int> stored = v ? v->asInt() : std::nullopt;
    // Only a stored number goes through withinLimits. The default is returned as given, also when
    // the stored value does not read as an int.
    return stored ? withinLimits(key, *stored) : defaultValue;
}

bool SqliteStore::getBool(const std::string& key, bool defaultValue) {
    auto v = read(key);
    return v ? v->toBool(defaultValue) : defaultValue;
}

std::string SqliteStore::getString(const std::string& key, const std::string& defaultValue) {
    auto v = read(key);
    return v ? v->toString(defaultValue) : defaultValue;
}

void SqliteStore::setInt(const std::string& key, int value) {
    write(key, StoredValue::ofInteger(value));
}
void SqliteStore::setBool(const std::string& key, bool value) {
    // Stored as the integer 1 or 0, so a flag also takes part in the merge as a number, where 1
    // wins over 0.
    write(key, StoredValue::ofInteger(value ? 1 : 0));
}
void SqliteStore::setString(const std::string& key, const std::string& value) {
    write(key, StoredValue::ofText(value));
}

bool SqliteStore::has(const std::string& key) {
    // Goes through read(), so a value still waiting to be written counts as present.
    return read(key).has_value();
}

} // namespace eng
