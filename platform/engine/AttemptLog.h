#pragma once
// Every finished level attempt, kept beside the player's record: the history
// behind the "getting better?" screen. Rows are only ever appended. The
// host sets the shared log at start-up (an in-memory one until then).
//
// Beside the attempts it keeps the daily workouts: each day's levels, and
// when each was finished; the streak is read from them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Attempt {
    int level = 0;
    // When it finished: seconds since 1970, UTC.
    int64_t finishedAt = 0;
    int result = 0;
    // "mistakes", "seconds" or "score".
    std::string kind;
    // Mistakes and seconds always; a score only when it is not played
    // against a clock (a distance to keep small, say).
    bool lowerIsBetter = true;
    int stars = 0;
    bool award = false;
    // A cheat skipped a round or the rest of the level.
    bool skipped = false;
    int secondsPlayed = 0;
    bool operator==(const Attempt&) const = default;
};

// One level of one day's workout.
struct WorkoutRow {
    // "2027-01-04", the player's own calendar day.
    std::string day;
    int level = 0;
    // Seconds since 1970, UTC; 0 while it is still to play.
    int64_t finishedAt = 0;
    bool operator==(const WorkoutRow&) const = default;
};

class AttemptLog {
  public:
    virtual ~AttemptLog() = default;
    // Durable when it returns, like a record write.
    virtual void append(const Attempt& attempt) = 0;
    // Oldest first.
    virtual std::vector<Attempt> all() = 0;
    // A new player (the record has kept its copy first): no attempts and no
    // workouts.
    virtual void forgetAll() = 0;

    // Every workout row, by day, each day's levels in their order.
    virtual std::vector<WorkoutRow> workouts() = 0;
    // Keeps a day's levels, unless that day has its levels already.
    virtual void planWorkout(const std::string& day, const std::vector<int>& levels) = 0;
    // Marks a level of a day's workout finished, unless it was already.
    virtual void finishWorkoutLevel(const std::string& day, int level, int64_t finishedAt) = 0;

    static AttemptLog& shared();
    static void setShared(AttemptLog* log);
    // "2026-12-24T23:05:00Z"
    static std::string isoTime(int64_t secondsUtc);
};

class MemoryAttemptLog : public AttemptLog {
  public:
    void append(const Attempt& attempt) override { m_rows.push_back(attempt); }
    std::vector<Attempt> all() override { return m_rows; }
    void forgetAll() override {
        m_rows.clear();
        m_workouts.clear();
    }
    std::vector<WorkoutRow> workouts() override;
    void planWorkout(const std::string& day, const std::vector<int>& levels) override;
    void finishWorkoutLevel(const std::string& day, int level, int64_t finishedAt) override;

  private:
    std::vector<Attempt> m_rows;
    std::vector<WorkoutRow> m_workouts;
};

} // namespace eng
