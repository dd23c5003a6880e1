#pragma once
// The attempt log as the table "attempts" in the player's record file, beside
// the "record" table (which it never touches). A row goes through the
// record's own store: it is written in the same transaction as the values
// written with it (a level's end is one), and when the file cannot take it
// (a lock, a full disk) it waits with them and is written when they are.
//
// The daily workouts are the table "workout" (day, level, finished_at;
// finished_at empty while to play), on a connection of their own to the
// file the store keeps, one transaction per change; a file they cannot be
// written to keeps them in memory, with one log line.
#include <memory>
#include <string>
#include <vector>

#include "engine/AttemptLog.h"

struct sqlite3;

namespace eng {

class SqliteStore;

class SqliteAttemptLog : public AttemptLog {
  public:
    // The log of the store's record file; the store outlives it.
    static std::unique_ptr<SqliteAttemptLog> open(SqliteStore& store);
    // Reads only: nothing is created; null with `error` set when the file or
    // its table cannot be read (no table yet reads as no rows).
    static std::unique_ptr<SqliteAttemptLog> openForReading(const std::string& file, std::string& error);
    ~SqliteAttemptLog() override;

    void append(const Attempt& attempt) override;
    std::vector<Attempt> all() override;
    void forgetAll() override;
    std::vector<WorkoutRow> workouts() override;
    void planWorkout(const std::string& day, const std::vector<int>& levels) override;
    void finishWorkoutLevel(const std::string& day, int level, int64_t finishedAt) override;
    // An integer of the record table beside it (for reports made without
    // the game running); the default when absent or unreadable.
    int recordInt(const std::string& key, int defaultValue);

    // The table's SQL, for the store that writes it.
    static const char* const kCreate;
    // Every row, oldest first.
    static const char* const kSelect;
    static bool hasTable(sqlite3* db);
    // SQLITE_OK when the row is in (inside the caller's transaction).
    static int insert(sqlite3* db, const Attempt& attempt);
    // Oldest first; false when the table cannot be read.
    static bool readAll(sqlite3* db, std::vector<Attempt>& rows);

  private:
    SqliteAttemptLog() = default;
    void warnUnsaved(const char* what);
    SqliteStore* m_store = nullptr;
    // A file opened for reading, or the workouts' connection.
    sqlite3* m_db = nullptr;
    bool m_hasTable = true;
    bool m_hasWorkouts = true;
    // Rows appended to a log opened for reading; workouts not written.
    MemoryAttemptLog m_unsaved;
    bool m_warned = false;
};

} // namespace eng
