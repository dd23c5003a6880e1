/*
 * Picks up to three levels for a day, keeps them in the log's workout table, and derives done
 * marks, reasons and the streak from that table. Each look goes through of(), which reads the
 * table and the attempts, chooses levels when the day has none yet, and builds a Day from the
 * rows. Only attempts finished before the day are weighed, so playing during the day changes
 * neither the choice nor the reasons. levelFinished() takes the same path and then marks one level
 * in the log. The level being played from the workout screen lives in a file-wide variable, not in
 * the log.
 */
#include "History/Workout.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <iterator>
#include <optional>

#include "History/Calendar.h"
#include "HostCalls.h"
#include "LevelTable.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace {
// A day unplayed weighs like this many stars short of five, up to two weeks.
constexpr int kRecencyCap = 14;
// One star short of five counts as much as three days unplayed, so missing stars add at most 15 to
// a score and idle days at most 14.
constexpr double kStarWeight = 3.0;
// How many of the last results say how well a level goes.
constexpr size_t kRecentResults = 3;

int g_playing = 0;

// INT_MIN marks a level without an earlier attempt. Check played() before subtracting lastDay from
// a day, since that subtraction would overflow on the marker.
struct Played {
    int lastDay = INT_MIN;
    std::vector<int> stars;
    bool played() const { return lastDay != INT_MIN; }
    double recentStars() const {
        // Averages the last three entries, or fewer when there are fewer: stars 1, 4, 5, 3 give (4
        // + 5 + 3) / 3 = 4. An empty list gives 0 instead of a division by zero.
        const size_t n = std::min(stars.size(), kRecentResults);
        double sum = 0;
        for (size_t i = stars.size() - n; i < stars.size(); ++i)
            sum += stars[i];
        return n ? sum / static_cast<double>(n) : 0;
    }
};

// What was played of each level before the day.
std::array<Played, kLevelCount + 1> playedBefore(int day, const std::vector<eng::Attempt>& attempts) {
    std::array<Played, kLevelCount + 1> played{};
    for (const eng::Attempt& a : attempts) {
        // The level number indexes the array directly, with slot 0 unused, so a row outside the
        // table must be dropped here.
        if (a.level < 1 || a.level > kLevelCount)
            continue;
        const int d = Calendar::dayOf(a.finishedAt);
        // Attempts of the day itself are dropped too; otherwise the choice would shift with each
        // game played that day.
        if (d >= day)
            continue;
        Played& p = played[static_cast<size_t>(a.level)];
        // The latest day is found whatever the row order, while the stars keep the order of the
        // rows, which recentStars() relies on.
        p.lastDay = std::max(p.lastDay, d);
        p.stars.push_back(std::clamp(a.stars, 0, 5));
    }
    return played;
}

// A fixed number in [0, 1) for a level on a day: breaks ties differently
// from day to day, the same on every machine.
double dayShuffle(int day, int level) {
    // The day is widened as a signed number first, so a negative day converts in a defined way.
    // Unsigned arithmetic wraps, which keeps the result equal everywhere.
    uint64_t z = static_cast<uint64_t>(static_cast<int64_t>(day)) * 0x9E3779B97F4A7C15ull +
                 static_cast<uint64_t>(level) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits fit a double exactly, and dividing by 2^53 keeps the result below 1.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

std::vector<int> levelsOfDay(const std::vector<eng::WorkoutRow>& rows, const std::string& day) {
    std::vector<int> out;
    for (const eng::WorkoutRow& r : rows)
        if (r.day == day)
            out.push_back(r.level);
    return out;
}

std::string reasonFor(const Played& p, int day) {
    if (!p.played())
        return "NOT PLAYED YET";
    const int ago = day - p.lastDay;
    const double stars = p.recentStars();
    const std::string when = ago == 1 ? "LAST PLAYED YESTERDAY" : eng::format("LAST PLAYED %d DAYS AGO", ago);
    // Rounding to whole tenths first decides both the digits and the plural: a mean of 7/3 gives
    // 23 and "2.3", a mean of 2 gives 20 and "2", and exactly 10 gives "1 STAR".
    const long rounded = std::lround(stars * 10);
    const std::string starsText = rounded % 10 == 0 ? eng::format("%ld", rounded / 10)
                                                    : eng::format("%ld.%ld", rounded / 10, rounded % 10);
    return when + ", " + starsText + (rounded == 10 ? " STAR" : " STARS");
}
} // namespace

bool Workout::Day::done() const {
    // Without the first test a day with no levels would count as done, 0 of 0.
    return !levels.empty() && doneCount() == static_cast<int>(levels.size());
}

int Workout::Day::firstToPlay() const {
    for (const Level& l : levels)
        if (!l.done)
            return l.level;
    return 0;
}

int Workout::Day::doneCount() const {
    return static_cast<int>(
        std::count_if(levels.begin(), levels.end(), [](const Level& l) { return l.done; }));
}

std::vector<int> Workout::choose(int day, const std::vector<eng::Attempt>& attempts, int unlockedLevels,
                                 const std::vector<eng::WorkoutRow>& workouts) {
    // At least one level counts as open, so chosen.front() below has something to return; the
    // upper bound keeps the level inside the played array.
    const int open = std::clamp(unlockedLevels, 1, kLevelCount);
    const auto played = playedBefore(day, attempts);
    // Planned levels wait whether or not they were finished.
    const std::vector<int> yesterday = levelsOfDay(workouts, Calendar::text(day - 1));
    const std::vector<int> dayBefore = levelsOfDay(workouts, Calendar::text(day - 2));
    auto in = [](const std::vector<int>& v, int level) {
        return std::find(v.begin(), v.end(), level) != v.end();
    };

    struct Candidate {
        int level;
        // 0 a free level, 1 one of the day before yesterday, 2 one of yesterday.
        int wait;
        double score;
    };
    std::vector<Candidate> candidates;
    for (int level = 1; level <= open; ++level) {
        const Played& p = played[static_cast<size_t>(level)];
        // A level last played 4 days ago with a recent mean of 3 stars scores 4 + 3 * 2 = 10, one
        // never played 14 + 3 * 5 = 29. The shuffle adds less than 1 to either.
        const int idle = p.played() ? std::min(day - p.lastDay, kRecencyCap) : kRecencyCap;
        const double short5 = p.played() ? 5 - p.recentStars() : 5;
        candidates.push_back({level,
                              in(yesterday, level)   ? 2
                              : in(dayBefore, level) ? 1
                                                     : 0,
                              idle + kStarWeight * short5 + dayShuffle(day, level)});
    }
    // The wait outranks any score, so a level of yesterday is taken only when too few others are
    // open. The level number as last test makes the order complete, so equal candidates cannot
    // come out in varying order.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.wait != b.wait)
            return a.wait < b.wait;
        if (a.score != b.score)
            return a.score > b.score;
        return a.level < b.level;
    });

    const size_t count = std::min<size_t>(kLevels, candidates.size());
    std::vector<int> chosen;
    for (size_t i = 0; i < count; ++i)
        chosen.push_back(candidates[i].level);
    // Two families at least: the last choice gives way to the first level
    // of another family.
    const LevelFamily first = levelRow(chosen.front()).family;
    const bool oneFamily =
        std::all_of(chosen.begin(), chosen.end(), [&](int l) { return levelRow(l).family == first; });
    if (oneFamily && chosen.size() > 1) {
        // The candidates behind the chosen ones are still in rank order, so the best placed level
        // of another family steps in, even one that yesterday's workout had. If there is none, the
        // choice stays.
        for (size_t i = count; i < candidates.size(); ++i)
            if (levelRow(candidates[i].level).family != first) {
                chosen.back() = candidates[i].level;
                break;
            }
    }
    return chosen;
}

std::set<int> Workout::doneDays(const std::vector<eng::WorkoutRow>& workouts) {
    // Collecting planned and unfinished days apart makes the row order irrelevant: a single row
    // with finishedAt 0 rules its day out.
    std::set<int> planned, unfinished;
    for (const eng::WorkoutRow& r : workouts) {
        const std::optional<int> day = Calendar::parse(r.day);
        if (!day)
            continue;
        planned.insert(*day);
        if (r.finishedAt == 0)
            unfinished.insert(*day);
    }
    std::set<int> done;
    std::set_difference(planned.begin(), planned.end(), unfinished.begin(), unfinished.end(),
                        std::inserter(done, done.end()));
    return done;
}

int Workout::streak(const std::set<int>& doneDays, int today) {
    // An unfinished today does not break the streak. With days 10, 11 and 12 done, the streak is 3
    // on day 12 and still 3 on day 13, but 0 on day 14.
    int day = doneDays.count(today) ? today : today - 1;
    int n = 0;
    while (doneDays.count(day)) {
        ++n;
        --day;
    }
    return n;
}

Workout::Day Workout::of(eng::AttemptLog& log, int day, int unlockedLevels, bool keep) {
    const std::string text = Calendar::text(day);
    std::vector<eng::WorkoutRow> rows = log.workouts();
    const std::vector<eng::Attempt> attempts = log.all();
    if (levelsOfDay(rows, text).empty()) {
        const std::vector<int> levels = choose(day, attempts, unlockedLevels, rows);
        if (keep) {
            log.planWorkout(text, levels);
            // Read back so that the day shows what the log holds, not what was asked of it.
            rows = log.workouts();
            eng::log("Workout: %s, levels %s", text.c_str(),
                     [&] {
                         std::string list;
                         for (int l : levels)
                             list += (list.empty() ? "" : ", ") + std::to_string(l);
                         return list;
                     }()
                         .c_str());
        }
        // Not kept (or the log lost it): today as it would be.
        if (levelsOfDay(rows, text).empty())
            for (int l : levels)
                rows.push_back(eng::WorkoutRow{text, l, 0});
    }

    Day out;
    out.day = day;
    const auto played = playedBefore(day, attempts);
    for (const eng::WorkoutRow& r : rows)
        if (r.day == text) {
            const int level = std::clamp(r.level, 1, kLevelCount);
            out.levels.push_back(
                {level, r.finishedAt != 0, reasonFor(played[static_cast<size_t>(level)], day)});
        }
    // Rows added above without being kept carry finishedAt 0, so they cannot turn the day into a
    // done one.
    out.doneDays = doneDays(rows);
    out.streak = streak(out.doneDays, day);
    return out;
}

Workout::Day Workout::today() {
    // Read only: the level menu owns the count and writes it back itself.
    const int unlocked = eng::KeyValueStore::shared().getInt(HostCalls::kLevelsCount, 1);
    return of(eng::AttemptLog::shared(), Calendar::today(), unlocked, true);
}

void Workout::levelFinished(int level, int64_t finishedAt) {
    // This also plans the day if nobody has looked at it yet, so a result that comes before the
    // first look can still count.
    const Day day = today();
    for (const Level& l : day.levels) {
        if (l.level != level || l.done)
            continue;
        eng::AttemptLog::shared().finishWorkoutLevel(Calendar::text(day.day), level, finishedAt);
        // The day was read before the mark was written, hence the + 1.
        eng::log("Workout: level %d done, %d of %zu", level, day.doneCount() + 1, day.levels.size());
        return;
    }
}

void Workout::setPlaying(int level) {
    g_playing = level;
}

bool Workout::isPlaying(int level) {
    // 0 stands for no level and is also the starting value, so without the first test isPlaying(0)
    // would be true.
    return level != 0 && g_playing == level;
}

std::string Workout::report(const Day& day) {
    std::string out = eng::format("%s streak %d\n", Calendar::text(day.day).c_str(), day.streak);
    for (const Level& l : day.levels)
        out += eng::format("level %d %s (%s) %s\n", l.level, levelRow(l.level).name,
                           familyName(levelRow(l.level).family), l.done ? "done" : "to play");
    return out;
}
