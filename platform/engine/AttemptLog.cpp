/*
 * Chooses the log that callers share, formats UTC times and keeps the workout plan in memory.
 */
#include "engine/AttemptLog.h"

#include <algorithm>
#include <ctime>

namespace eng {

namespace {
AttemptLog* g_shared = nullptr;

MemoryAttemptLog& processLog() {
    static MemoryAttemptLog log;
    return log;
}
} // namespace

AttemptLog& AttemptLog::shared() {
    return g_shared ? *g_shared : processLog();
}

// The log is not owned and must outlive its use; null goes back to the in-memory one.
void AttemptLog::setShared(AttemptLog* log) {
    g_shared = log;
}

std::string AttemptLog::isoTime(int64_t secondsUtc) {
    const std::time_t t = static_cast<std::time_t>(secondsUtc);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

std::vector<WorkoutRow> MemoryAttemptLog::workouts() {
    std::vector<WorkoutRow> rows = m_workouts;
    // Days written year first sort as text in calendar order; the stable sort keeps each day's
    // levels as planned.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const WorkoutRow& a, const WorkoutRow& b) { return a.day < b.day; });
    return rows;
}

// An empty list adds no row, so that day can still be planned later.
void MemoryAttemptLog::planWorkout(const std::string& day, const std::vector<int>& levels) {
    if (std::any_of(m_workouts.begin(), m_workouts.end(), [&](const WorkoutRow& r) { return r.day == day; }))
        return;
    for (int level : levels)
        m_workouts.push_back(WorkoutRow{day, level, 0});
}

void MemoryAttemptLog::finishWorkoutLevel(const std::string& day, int level, int64_t finishedAt) {
    // Requiring 0 here keeps the first finishing time when a level is played again.
    for (WorkoutRow& r : m_workouts)
        if (r.day == day && r.level == level && r.finishedAt == 0)
            r.finishedAt = finishedAt;
}

} // namespace eng
