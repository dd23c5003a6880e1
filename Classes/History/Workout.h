#pragma once
// Today's workout: three different unlocked levels a day (fewer while fewer
// are open), chosen from the player's own attempts. Levels not played for
// longest and levels whose recent results are furthest from five stars
// come first; the levels of the last two days wait where others can stand
// in; and two families at least when two are open. The choice depends on
// the day and on what was played before it, never on chance, so every
// start of the program that day shows the same levels; the first look of
// the day keeps them in the workout table, which also tells which are done
// and so the streak.
//
//   Workout::Day day = Workout::today();        // kept, with the streak
//   Workout::levelFinished(level, finishedAt);  // the level frame, on every result
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/AttemptLog.h"

class Workout {
  public:
    static constexpr int kLevels = 3;
    static constexpr int kCalendarDays = 28;

    struct Level {
        int level = 0;
        bool done = false;
        // Why it was chosen, from the attempts before the day:
        // "NOT PLAYED YET", "LAST PLAYED 9 DAYS AGO, 2 STARS".
        std::string reason;
    };
    struct Day {
        int day = 0;
        std::vector<Level> levels;
        // Days in a row with the whole workout done, ending today or yesterday.
        int streak = 0;
        // Every day whose whole workout was done.
        std::set<int> doneDays;

        bool done() const;
        // The first level still to play, 0 when none is.
        int firstToPlay() const;
        int doneCount() const;
    };

    Workout() = delete;

    // The levels for `day`, from the attempts finished before it, the open
    // levels and the workouts of earlier days.
    static std::vector<int> choose(int day, const std::vector<eng::Attempt>& attempts, int unlockedLevels,
                                   const std::vector<eng::WorkoutRow>& workouts);
    static std::set<int> doneDays(const std::vector<eng::WorkoutRow>& workouts);
    static int streak(const std::set<int>& doneDays, int today);

    // A day's workout in a log: the levels kept for it, or chosen now (and
    // kept, with `keep`).
    static Day of(eng::AttemptLog& log, int day, int unlockedLevels, bool keep);
    // Today's, on the shared log, kept.
    static Day today();
    // Any finished attempt, won, failed or skipped, counts when its level is
    // one of today's.
    static void levelFinished(int level, int64_t finishedAt);

    // Played from the workout screen: the result screen's Next then leads
    // to the workout's next level. 0: none.
    static void setPlaying(int level);
    static bool isPlaying(int level);

    // "YYYY-MM-DD streak N", then "level N NAME (FAMILY) done" or "... to play".
    static std::string report(const Day& day);
};
