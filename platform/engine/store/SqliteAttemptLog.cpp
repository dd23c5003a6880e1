#include "engine/store/SqliteAttemptLog.h"

#include <sqlite3.h>

#include "engine/Log.h"
#include "engine/internal/StoredValue.h"

namespace eng {

namespace {
constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS attempts ("
                                "id INTEGER PRIMARY KEY AUTOINCREMENT,"
                                "level INTEGER NOT NULL,"
                                "finished_at INTEGER NOT NULL,"
                                "result INTEGER NOT NULL,"
                                "kind TEXT NOT NULL,"
                                "lower_is_better INTEGER NOT NULL,"
                                "stars INTEGER NOT NULL,"
                                "award INTEGER NOT NULL,"
                                "skipped INTEGER NOT NULL,"
                                "seconds_played INTEGER NOT NULL)";

// A short wait for another writer; the record's own writes are tiny.
constexpr int kBusyMs = 100;

bool tableExists(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='attempts'", -1, &st,
                           nullptr) != SQLITE_OK)
        return false;
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}
} // namespace

std::unique_ptr<SqliteAttemptLog> SqliteAttemptLog::open(const std::string& file) {
    std::unique_ptr<SqliteAttemptLog> log(new SqliteAttemptLog());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        eng::log("Attempt history: cannot open \"%s\" (%s); attempts are kept until the game ends",
                 file.c_str(), db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        log->m_warned = true;
        return log;
    }
    sqlite3_busy_timeout(db, kBusyMs);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr) != SQLITE_OK) {
        eng::log(
            "Attempt history: cannot add its table to \"%s\" (%s); attempts are kept until the game ends",
            file.c_str(), sqlite3_errmsg(db));
        log->m_warned = true;
        log->m_hasTable = tableExists(db);
    }
    log->m_db = db;
    return log;
}

std::unique_ptr<SqliteAttemptLog> SqliteAttemptLog::openForReading(const std::string& file,
                                                                   std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    // Opening is lazy: make sure it is a database we can read at all.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteAttemptLog> log(new SqliteAttemptLog());
    log->m_hasTable = tableExists(db);
    log->m_db = db;
    return log;
}

SqliteAttemptLog::~SqliteAttemptLog() {
    sqlite3_close(m_db);
}

void SqliteAttemptLog::append(const Attempt& a) {
    sqlite3_stmt* st = nullptr;
    bool saved = false;
    if (m_db && m_hasTable &&
        sqlite3_prepare_v2(
            m_db,
            "INSERT INTO attempts (level, finished_at, result, kind, lower_is_better, stars, award, "
            "skipped, seconds_played) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int(st, 1, a.level);
        sqlite3_bind_int64(st, 2, a.finishedAt);
        sqlite3_bind_int(st, 3, a.result);
        sqlite3_bind_text(st, 4, a.kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 5, a.lowerIsBetter ? 1 : 0);
        sqlite3_bind_int(st, 6, a.stars);
        sqlite3_bind_int(st, 7, a.award ? 1 : 0);
        sqlite3_bind_int(st, 8, a.skipped ? 1 : 0);
        sqlite3_bind_int(st, 9, a.secondsPlayed);
        saved = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (!saved) {
        if (!m_warned)
            eng::log("Attempt history: an attempt could not be written (%s); it is kept until the game ends",
                     m_db ? sqlite3_errmsg(m_db) : "no record file");
        m_warned = true;
        m_unsaved.append(a);
    }
}

std::vector<Attempt> SqliteAttemptLog::all() {
    std::vector<Attempt> rows;
    sqlite3_stmt* st = nullptr;
    if (m_db && m_hasTable &&
        sqlite3_prepare_v2(m_db,
                           "SELECT level, finished_at, result, kind, lower_is_better, stars, award, skipped, "
                           "seconds_played "
                           "FROM attempts ORDER BY id",
                           -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            Attempt a;
            a.level = sqlite3_column_int(st, 0);
            a.finishedAt = sqlite3_column_int64(st, 1);
            a.result = sqlite3_column_int(st, 2);
            const unsigned char* kind = sqlite3_column_text(st, 3);
            a.kind = kind ? reinterpret_cast<const char*>(kind) : "";
            a.lowerIsBetter = sqlite3_column_int(st, 4) != 0;
            a.stars = sqlite3_column_int(st, 5);
            a.award = sqlite3_column_int(st, 6) != 0;
            a.skipped = sqlite3_column_int(st, 7) != 0;
            a.secondsPlayed = sqlite3_column_int(st, 8);
            rows.push_back(std::move(a));
        }
    }
    sqlite3_finalize(st);
    for (const Attempt& a : m_unsaved.all())
        rows.push_back(a);
    return rows;
}

void SqliteAttemptLog::forgetAll() {
    m_unsaved.forgetAll();
    if (m_db && m_hasTable &&
        sqlite3_exec(m_db, "DELETE FROM attempts", nullptr, nullptr, nullptr) != SQLITE_OK)
        eng::log("Attempt history: could not clear it (%s)", sqlite3_errmsg(m_db));
}

int SqliteAttemptLog::recordInt(const std::string& key, int defaultValue) {
    sqlite3_stmt* st = nullptr;
    StoredValue value;
    if (m_db &&
        sqlite3_prepare_v2(m_db, "SELECT value FROM record WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER:
                value = StoredValue::ofInteger(sqlite3_column_int64(st, 0));
                break;
            case SQLITE_FLOAT:
                value = StoredValue::ofReal(sqlite3_column_double(st, 0));
                break;
            case SQLITE_TEXT:
                value = StoredValue::ofText(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    return value.toInt(defaultValue);
}

} // namespace eng
