/*
 * Records finished attempts and turns the attempt log into per-level summaries, a text table and
 * CSV. summarise gathers each level's rows and calls trend on the latest results; table then
 * prints those summaries, while csv works straight from the raw rows. Rows must come oldest first,
 * because the end of the list is taken as the most recent play.
 */
#include "History/LevelHistory.h"

#include "LevelTable.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

#include "engine/Log.h"

void LevelHistory::recordFinished(const eng::Attempt& attempt) {
    eng::Attempt a = attempt;
    // A time of 0 means not stamped yet; a time set by the caller is kept.
    if (a.finishedAt == 0)
        a.finishedAt = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    eng::AttemptLog::shared().append(a);
    eng::log("History: level %d finished, %s %d, %d stars%s%s", a.level, a.kind.c_str(), a.result, a.stars,
             a.award ? ", award" : "", a.skipped ? ", skipped" : "");
}

// Compares the mean of the last k results with the mean of the k before them, where k is at most
// half the list, so the two groups never overlap. With k = 2, the results 10, 12, 14, 20 give 11
// before and 17 recent: better normally, worse when lowerIsBetter. Fewer than two results give
// None.
LevelHistory::Trend LevelHistory::trend(const std::vector<int>& results, bool lowerIsBetter) {
    const int n = static_cast<int>(results.size());
    const int k = std::min(kTrendWindow, n / 2);
    if (k < 1)
        return Trend::None;
    auto mean = [&](int from) {
        return std::accumulate(results.begin() + from, results.begin() + from + k, 0.0) / k;
    };
    const double recent = mean(n - k);
    const double before = mean(n - 2 * k);
    // A change under 5% of the larger mean is steady: 100 to 104 differs by 4, below 5.2. The
    // floor of 1.0 keeps the limit above zero, so two zero means also read as steady.
    const double scale = std::max({std::fabs(recent), std::fabs(before), 1.0});
    if (std::fabs(recent - before) < 0.05 * scale)
        return Trend::Steady;
    return (recent < before) == lowerIsBetter ? Trend::Better : Trend::Worse;
}

const char* LevelHistory::trendWord(Trend t) {
    switch (t) {
    case Trend::Better:
        return "better";
    case Trend::Worse:
        return "worse";
    case Trend::Steady:
        return "steady";
    case Trend::None:
        break;
    }
    return "";
}

// The arrow shows progress, not the direction of the numbers: falling results point up when lower
// is better.
const char* LevelHistory::trendArrow(Trend t) {
    switch (t) {
    case Trend::Better:
        return "\u2191";
    case Trend::Worse:
        return "\u2193";
    case Trend::Steady:
        return "\u2192";
    case Trend::None:
        break;
    }
    return " ";
}

std::vector<LevelHistory::Summary> LevelHistory::summarise(const std::vector<eng::Attempt>& rows,
                                                           const std::function<int(int)>& bestStars,
                                                           int unlockedLevels) {
    std::vector<Summary> out;
    for (int level = 1; level <= kLevelCount; ++level) {
        Summary s;
        s.level = level;
        s.unlocked = level <= unlockedLevels;
        // The clamp to 0..5 here and below matters to table, which builds a string of 5 -
        // bestStars dots.
        s.bestStars = bestStars ? std::clamp(bestStars(level), 0, 5) : 0;
        std::vector<int> results;
        for (const eng::Attempt& a : rows) {
            if (a.level != level)
                continue;
            results.push_back(a.result);
            // Overwritten by each row, so the latest attempt decides the kind and direction.
            s.kind = a.kind;
            s.lowerIsBetter = a.lowerIsBetter;
            s.bestStars = std::max(s.bestStars, std::clamp(a.stars, 0, 5));
        }
        s.attempts = static_cast<int>(results.size());
        const size_t from = results.size() > kChartLength ? results.size() - kChartLength : 0;
        s.lastResults.assign(results.begin() + static_cast<long>(from), results.end());
        // trend looks at no more than the last two windows, so cutting the list here doesn't
        // change its answer.
        s.trend = trend(results.size() > 2 * kTrendWindow
                            ? std::vector<int>(results.end() - 2 * kTrendWindow, results.end())
                            : results,
                        s.lowerIsBetter);
        out.push_back(std::move(s));
    }
    return out;
}

std::string LevelHistory::table(const std::vector<Summary>& levels) {
    std::string out = "level  stars  attempts  trend    kind      last results (oldest first)\n";
    for (const Summary& s : levels) {
        std::string stars = std::string(static_cast<size_t>(s.bestStars), '*') +
                            std::string(static_cast<size_t>(5 - s.bestStars), '.');
        std::string last;
        for (int r : s.lastResults)
            last += (last.empty() ? "" : " ") + std::to_string(r);
        // Only an unplayed level is shown as locked; one with attempts lists its results even if
        // it isn't unlocked.
        if (!s.unlocked && s.attempts == 0)
            last = "(locked)";
        else if (s.attempts == 0)
            last = "(not played yet)";
        // Padded by hand to 9 columns: "worse" takes 1 for the arrow, 1 for the space and 5
        // letters, so trendPad is 2.
        std::string trend = std::string(trendArrow(s.trend)) + " " + trendWord(s.trend);
        // The arrow is one column wide but three bytes long.
        const int trendPad = 9 - static_cast<int>(std::string(trendWord(s.trend)).size()) - 2;
        out += eng::format("%5d  %s  %8d  %s%*s%-8s  %s\n", s.level, stars.c_str(), s.attempts, trend.c_str(),
                           std::max(0, trendPad), "", s.attempts ? s.kind.c_str() : "-", last.c_str());
    }
    return out;
}

// The values must stay in the order of the heading line; with no rows, only that heading is
// returned.
std::string LevelHistory::csv(const std::vector<eng::Attempt>& rows) {
    std::string out = "level,finished_at,result,kind,lower_is_better,stars,award,skipped,seconds_played\n";
    for (const eng::Attempt& a : rows)
        out += eng::format("%d,%s,%d,%s,%d,%d,%d,%d,%d\n", a.level,
                           eng::AttemptLog::isoTime(a.finishedAt).c_str(), a.result, a.kind.c_str(),
                           a.lowerIsBetter ? 1 : 0, a.stars, a.award ? 1 : 0, a.skipped ? 1 : 0,
                           a.secondsPlayed);
    return out;
}
