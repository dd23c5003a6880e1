#include "engine/store/SqliteAttemptLog.h"

#include <sqlite3.h>

#include "engine/internal/StoredValue.h"
#include "engine/store/SqliteStore.h"

namespace eng {

const char* const SqliteAttemptLog::kCreate = "CREATE TABLE IF NOT EXISTS attempts ("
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

const char* const SqliteAttemptLog::kSelect =
    "SELECT level, finished_at, result, kind, lower_is_better, stars, award, skipped, seconds_played "
    "FROM attempts ORDER BY id";

bool SqliteAttemptLog::hasTable(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='attempts'", -1, &st,
                           nullptr) != SQLITE_OK)
        return false;
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

int SqliteAttemptLog::insert(sqlite3* db, const Attempt& a) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(
        db,
        "INSERT INTO attempts (level, finished_at, result, kind, lower_is_better, stars, award, "
        "skipped, seconds_played) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int(st, 1, a.level);
        sqlite3_bind_int64(st, 2, a.finishedAt);
        sqlite3_bind_int(st, 3, a.result);
        sqlite3_bind_text(st, 4, a.kind.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 5, a.lowerIsBetter ? 1 : 0);
        sqlite3_bind_int(st, 6, a.stars);
        sqlite3_bind_int(st, 7, a.award ? 1 : 0);
        sqlite3_bind_int(st, 8, a.skipped ? 1 : 0);
        sqlite3_bind_int(st, 9, a.secondsPlayed);
        rc = sqlite3_step(st);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_finalize(st);
    return rc;
}

bool SqliteAttemptLog::readAll(sqlite3* db, std::vector<Attempt>& rows) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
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
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

std::unique_ptr<SqliteAttemptLog> SqliteAttemptLog::open(SqliteStore& store) {
    std::unique_ptr<SqliteAttemptLog> log(new SqliteAttemptLog());
    log->m_store = &store;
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
    log->m_hasTable = hasTable(db);
    log->m_db = db;
    // A table of another version would read as no attempts at all.
    sqlite3_stmt* select = nullptr;
    if (log->m_hasTable && sqlite3_prepare_v2(db, kSelect, -1, &select, nullptr) != SQLITE_OK) {
        error = std::string("its attempts table is of another version (") + sqlite3_errmsg(db) +
                "); the game keeps it aside and carries its rows over when it next starts";
        sqlite3_finalize(select);
        return nullptr;
    }
    sqlite3_finalize(select);
    return log;
}

SqliteAttemptLog::~SqliteAttemptLog() {
    sqlite3_close(m_db);
}

void SqliteAttemptLog::append(const Attempt& a) {
    if (m_store)
        m_store->appendAttempt(a);
    else
        m_unsaved.append(a);
}

std::vector<Attempt> SqliteAttemptLog::all() {
    if (m_store)
        return m_store->attempts();
    std::vector<Attempt> rows;
    if (m_db && m_hasTable)
        readAll(m_db, rows);
    for (const Attempt& a : m_unsaved.all())
        rows.push_back(a);
    return rows;
}

void SqliteAttemptLog::forgetAll() {
    m_unsaved.forgetAll();
    // A log opened for reading leaves the file as it is.
    if (m_store)
        m_store->forgetAttempts();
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
