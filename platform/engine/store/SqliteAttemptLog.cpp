/*
 * Keeps the history of attempts and the daily workouts in an SQLite record file. A log from open()
 * passes attempts to the store and writes workouts over a second connection of its own, while one
 * from openForReading() has no store and reads both tables itself. Workout rows that cannot be
 * written go to m_unsaved, in memory, and workouts() merges them with the file's rows. Once a day
 * is in m_unsaved, its rows there take the place of the file's.
 */
#include "engine/store/SqliteAttemptLog.h"

#include <sqlite3.h>

#include "engine/Log.h"
#include "engine/internal/StoredValue.h"
#include "engine/store/SqliteStore.h"

namespace eng {

// AUTOINCREMENT never hands out an id twice, so ordering by id gives the attempts in the order
// they were written, even after deletions.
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

namespace {
// A day's levels in the order they were chosen (the rowid keeps it).
constexpr const char* kCreateWorkout = "CREATE TABLE IF NOT EXISTS workout ("
                                       "day TEXT NOT NULL,"
                                       "level INTEGER NOT NULL,"
                                       "finished_at INTEGER,"
                                       "PRIMARY KEY (day, level))";

// A short wait for another writer; the record's own writes are tiny.
constexpr int kBusyMs = 100;

// A query that cannot be prepared or stepped counts as no table. The name is bound without a copy
// (SQLITE_STATIC), so it must outlive the statement, which ends here.
bool tableExists(sqlite3* db, const char* name) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?", -1, &st,
                           nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}
} // namespace

// readAll() fetches these columns by position, 0 for level up to 8 for seconds_played, so a change
// of order here needs the same change there. openForReading() also prepares this query to test the
// table's shape.
const char* const SqliteAttemptLog::kSelect =
    "SELECT level, finished_at, result, kind, lower_is_better, stars, award, skipped, seconds_played "
    "FROM attempts ORDER BY id";

bool SqliteAttemptLog::hasTable(sqlite3* db) {
    return tableExists(db, "attempts");
}

// Gives SQLITE_OK or the code of the step that failed. A finished insert reports SQLITE_DONE,
// which is turned into SQLITE_OK so that the caller has one value to test for.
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
    // After a failed prepare st is null, and finalizing null does nothing, so both paths can end
    // here.
    sqlite3_finalize(st);
    return rc;
}

// Adds to whatever rows already holds. When reading breaks off midway the result is false, but the
// rows read until then stay in the vector.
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
        // SQLite gives a null pointer for NULL or when memory runs out, and a std::string must not
        // be built from one.
        a.kind = kind ? reinterpret_cast<const char*>(kind) : "";
        a.lowerIsBetter = sqlite3_column_int(st, 4) != 0;
        a.stars = sqlite3_column_int(st, 5);
        a.award = sqlite3_column_int(st, 6) != 0;
        a.skipped = sqlite3_column_int(st, 7) != 0;
        a.secondsPlayed = sqlite3_column_int(st, 8);
        rows.push_back(std::move(a));
    }
    sqlite3_finalize(st);
    // Any code but SQLITE_ROW ends the loop; SQLITE_DONE alone means that the last row was
    // reached.
    return rc == SQLITE_DONE;
}

// Gives a log in every case; when the file cannot be used, workouts live in m_unsaved instead. The
// store is not owned and must outlive the log.
std::unique_ptr<SqliteAttemptLog> SqliteAttemptLog::open(SqliteStore& store) {
    std::unique_ptr<SqliteAttemptLog> log(new SqliteAttemptLog());
    log->m_store = &store;
    // The workouts keep a connection of their own to a file the store keeps.
    if (!store.isPersistent()) {
        log->m_warned = true; // the store has said the record is not kept
        return log;
    }
    const std::string& file = store.path();
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error here, not a new empty database.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        eng::log("Workout: cannot open \"%s\" (%s); workouts are kept until the game ends", file.c_str(),
                 db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open usually still yields a handle, which carries the error text and has to be
        // closed. Closing null does nothing.
        sqlite3_close(db);
        log->m_warned = true;
        return log;
    }
    sqlite3_busy_timeout(db, kBusyMs);
    // This setting belongs to a connection, not to the file, so whatever the store sets on its own
    // connection does not count here.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, kCreateWorkout, nullptr, nullptr, nullptr) != SQLITE_OK) {
        eng::log("Workout: cannot add its table to \"%s\" (%s); workouts are kept until the game ends",
                 file.c_str(), sqlite3_errmsg(db));
        log->m_warned = true;
        // The connection is kept even now: a table that is already there can still be used, and
        // without one m_hasWorkouts turns the other methods away from the file.
        log->m_hasWorkouts = tableExists(db, "workout");
    }
    log->m_db = db;
    return log;
}

// On failure gives nullptr with the reason in error. m_store is not set here, and that is how
// append(), all() and forgetAll() tell such a log from one made by open().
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
        // The message belongs to the connection, so it is copied before the close.
        error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteAttemptLog> log(new SqliteAttemptLog());
    log->m_hasTable = tableExists(db, "attempts");
    log->m_hasWorkouts = tableExists(db, "workout");
    log->m_db = db;
    // A table of another version would read as no attempts at all.
    sqlite3_stmt* select = nullptr;
    // Preparing checks the column names against the table without reading a row. A file with no
    // attempts table passes, and all() then finds no rows in it.
    if (log->m_hasTable && sqlite3_prepare_v2(db, kSelect, -1, &select, nullptr) != SQLITE_OK) {
        error = std::string("its attempts table is of another version (") + sqlite3_errmsg(db) +
                "); the game keeps it aside and carries its rows over when it next starts";
        // The statement has to go before the connection, because sqlite3_close refuses while one
        // is open. The connection itself is closed by the log's destructor on return.
        sqlite3_finalize(select);
        return nullptr;
    }
    sqlite3_finalize(select);
    return log;
}

// Closes this log's own connection, which may be null; the store keeps its own.
SqliteAttemptLog::~SqliteAttemptLog() {
    sqlite3_close(m_db);
}

void SqliteAttemptLog::append(const Attempt& a) {
    if (m_store)
        m_store->appendAttempt(a);
    else
        m_unsaved.append(a);
}

// Logs at most once per log. open() sets m_warned where the trouble has already been reported,
// which keeps this quiet.
void SqliteAttemptLog::warnUnsaved(const char* what) {
    if (!m_warned)
        eng::log("Attempt history: %s could not be written (%s); it is kept until the game ends", what,
                 m_db ? sqlite3_errmsg(m_db) : "no record file");
    m_warned = true;
}

// With a store, append() never fills m_unsaved, so the store's answer is complete. Otherwise the
// file's rows come first and those of this session after them.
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

std::vector<WorkoutRow> SqliteAttemptLog::workouts() {
    // Days whose rows could not be written are as this session knows them.
    const std::vector<WorkoutRow> unsaved = m_unsaved.workouts();
    // A day is taken whole from one side: if m_unsaved has it, all its rows in the file are
    // skipped, so no level is listed twice.
    auto inUnsaved = [&](const std::string& day) {
        for (const WorkoutRow& u : unsaved)
            if (u.day == day)
                return true;
        return false;
    };
    std::vector<WorkoutRow> rows;
    sqlite3_stmt* st = nullptr;
    if (m_db && m_hasWorkouts &&
        sqlite3_prepare_v2(m_db, "SELECT day, level, finished_at FROM workout ORDER BY day, rowid", -1, &st,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* day = sqlite3_column_text(st, 0);
            WorkoutRow r;
            r.day = day ? reinterpret_cast<const char*>(day) : "";
            r.level = sqlite3_column_int(st, 1);
            // A finishedAt of 0 means not finished yet, which the table holds as NULL.
            r.finishedAt = sqlite3_column_type(st, 2) == SQLITE_NULL ? 0 : sqlite3_column_int64(st, 2);
            if (!inUnsaved(r.day))
                rows.push_back(std::move(r));
        }
    }
    sqlite3_finalize(st);
    rows.insert(rows.end(), unsaved.begin(), unsaved.end());
    // Only the day is compared, and the stable sort leaves the levels within a day in their chosen
    // order. With two days from the file and an earlier one in m_unsaved, the earlier day moves
    // from the end to the front.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WorkoutRow& a, const WorkoutRow& b) { return a.day < b.day; });
    return rows;
}

// The first plan saved for a day stands: planning it again changes nothing and still counts as
// saved. A level given twice is stored once, as (day, level) is the primary key and the insert
// ignores conflicts.
void SqliteAttemptLog::planWorkout(const std::string& day, const std::vector<int>& levels) {
    bool saved = false;
    // BEGIN IMMEDIATE takes the write lock before the day is looked up, so no other connection can
    // plan it between the SELECT and the inserts. The transaction also makes the levels land
    // together or not at all.
    if (m_db && m_hasWorkouts &&
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        bool planned = false, ok = true;
        if (sqlite3_prepare_v2(m_db, "SELECT 1 FROM workout WHERE day = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, day.c_str(), -1, SQLITE_TRANSIENT);
            const int step = sqlite3_step(st);
            planned = step == SQLITE_ROW;
            ok = step == SQLITE_ROW || step == SQLITE_DONE;
        } else {
            ok = false;
        }
        sqlite3_finalize(st);
        st = nullptr;
        if (ok && !planned &&
            sqlite3_prepare_v2(m_db,
                               "INSERT OR IGNORE INTO workout (day, level, finished_at) VALUES (?, ?, NULL)",
                               -1, &st, nullptr) == SQLITE_OK) {
            for (int level : levels) {
                sqlite3_bind_text(st, 1, day.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 2, level);
                // After one failure ok stays false and no further insert is run, so the plan is
                // rolled back as a whole.
                ok = ok && sqlite3_step(st) == SQLITE_DONE;
                // A statement that has been stepped takes new bindings only after a reset.
                sqlite3_reset(st);
            }
        } else if (!planned) {
            // Reached when the lookup or the prepare of the insert failed. An already planned day
            // skips this, keeps ok true and commits with nothing changed.
            ok = false;
        }
        sqlite3_finalize(st);
        saved = ok && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        // COMMIT can fail too, for example while another connection is reading. A transaction left
        // open would hold the lock and make the next BEGIN fail.
        if (!saved)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!saved) {
        warnUnsaved("a workout");
        m_unsaved.planWorkout(day, levels);
    }
}

void SqliteAttemptLog::finishWorkoutLevel(const std::string& day, int level, int64_t finishedAt) {
    // A day held in memory has to be finished there. The file may have no row for it, and the
    // UPDATE below would then change nothing and still report success.
    for (const WorkoutRow& u : m_unsaved.workouts())
        if (u.day == day) {
            m_unsaved.finishWorkoutLevel(day, level, finishedAt);
            return;
        }
    sqlite3_stmt* st = nullptr;
    bool saved = false;
    if (m_db && m_hasWorkouts &&
        sqlite3_prepare_v2(
            m_db, "UPDATE workout SET finished_at = ? WHERE day = ? AND level = ? AND finished_at IS NULL",
            -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(st, 1, finishedAt);
        sqlite3_bind_text(st, 2, day.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, level);
        // SQLITE_DONE says that the update ran, not that it changed a row. A level finished before
        // keeps its first time, because the query asks for finished_at IS NULL, and that counts as
        // saved as well.
        saved = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    if (!saved) {
        // The day as it was read, finished here from now on.
        warnUnsaved("a workout");
        // Must be read before planWorkout() below puts the day into m_unsaved, since workouts()
        // hides the file's rows for the day from then on.
        const std::vector<WorkoutRow> known = workouts();
        std::vector<int> levels;
        for (const WorkoutRow& r : known)
            if (r.day == day)
                levels.push_back(r.level);
        // Say the day holds levels 4, 7 and 9, with 4 finished, and 7 could not be saved. All
        // three are planned in memory, 4 gets its old time back, and then 7 is finished.
        m_unsaved.planWorkout(day, levels);
        for (const WorkoutRow& r : known)
            if (r.day == day && r.finishedAt != 0)
                m_unsaved.finishWorkoutLevel(day, r.level, r.finishedAt);
        m_unsaved.finishWorkoutLevel(day, level, finishedAt);
    }
}

void SqliteAttemptLog::forgetAll() {
    m_unsaved.forgetAll();
    // A log opened for reading leaves the file as it is.
    if (m_store) {
        // Attempts are cleared by the store and workouts over this log's connection, so one can
        // succeed without the other.
        m_store->forgetAttempts();
        if (m_db && m_hasWorkouts &&
            sqlite3_exec(m_db, "DELETE FROM workout", nullptr, nullptr, nullptr) != SQLITE_OK)
            eng::log("Workout: could not clear it (%s)", sqlite3_errmsg(m_db));
    }
}

// Reads a value from the record table over this log's own connection. With no connection, table or
// row for the key, value stays as constructed and toInt() is left with the default.
int SqliteAttemptLog::recordInt(const std::string& key, int defaultValue) {
    sqlite3_stmt* st = nullptr;
    StoredValue value;
    if (m_db &&
        sqlite3_prepare_v2(m_db, "SELECT value FROM record WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) {
            // SQLite types each value, not the whole column, so the type is asked for every time,
            // and before the value is fetched, as fetching may convert it. NULL and blobs leave
            // value as constructed.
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
