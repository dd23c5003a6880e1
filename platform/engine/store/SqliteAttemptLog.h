#pragma once
// The attempt log as the table "attempts" in the player's record file, beside
// the "record" table (which it never touches), and the daily workouts as the
// table "workout" (day, level, finished_at; finished_at empty while to play). Its own connection to the
// file, one transaction per row, the same journal as the record, so a row is
// on disk when the result screen shows and survives a crash like the record.
// A file it cannot write keeps the rows in memory, with one log line.
#include <memory>
#include <string>

#include "engine/AttemptLog.h"

struct sqlite3;

namespace eng {

class SqliteAttemptLog : public AttemptLog {
  public:
    // The record file (dataDir/player.sqlite); the table is made if missing.
    static std::unique_ptr<SqliteAttemptLog> open(const std::string& file);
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

  private:
    SqliteAttemptLog() = default;
    void warnUnsaved(const char* what);
    sqlite3* m_db = nullptr;
    bool m_hasTable = true;
    bool m_hasWorkouts = true;
    // Rows that could not be written.
    MemoryAttemptLog m_unsaved;
    bool m_warned = false;
};

} // namespace eng
