#pragma once
// What the player's finished attempts say about each level: how often it was
// played, its last ten results and whether the player is getting better.
// The level frame records every finished attempt here; the history screen
// and the program's --history and --export-history read it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/AttemptLog.h"

class LevelHistory {
  public:
    static constexpr int kChartLength = 10;
    static constexpr int kTrendWindow = 5;
    // Fewer attempts than this on either side of the comparison say nothing yet.
    static constexpr int kTrendMinimum = 3;

    enum class Trend { None, Better, Worse, Steady };

    struct Summary {
        int level = 0;
        bool unlocked = false;
        int bestStars = 0;
        int attempts = 0;
        // The last ten results, oldest first, and which of them a cheat skipped.
        std::vector<int> lastResults;
        std::vector<bool> lastSkipped;
        std::string kind;
        bool lowerIsBetter = true;
        Trend trend = Trend::None;
    };

    // Appends a finished attempt to the shared log, stamped with the time
    // now, and counts it for today's workout.
    static void recordFinished(const eng::Attempt& attempt);

    // The mean of the last five results against the five before (fewer when
    // fewer were played, at least three each); steady within 5 %. The
    // summary leaves skipped attempts out: their results were bought, not played.
    static Trend trend(const std::vector<int>& results, bool lowerIsBetter);
    static const char* trendWord(Trend t);
    // ↑ better, ↓ worse, → steady, blank without a trend.
    static const char* trendArrow(Trend t);

    // Levels 1..20 in order. bestStars(level) reads the record.
    static std::vector<Summary> summarise(const std::vector<eng::Attempt>& rows,
                                          const std::function<int(int)>& bestStars, int unlockedLevels);

    // The terminal table of --history.
    static std::string table(const std::vector<Summary>& levels);
    // Every attempt with a header row.
    static std::string csv(const std::vector<eng::Attempt>& rows);
};
