/*
 * Answers the history and workout options straight from the player's record and turns the outcome
 * into an exit status. Both entry points start with openRecord, which writes its own error, so on
 * null they just return kUsageError. Reports go to `out`, errors to `err`.
 */
#include "host/desktop/HistoryReport.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "History/Calendar.h"
#include "History/LevelHistory.h"
#include "History/Workout.h"
#include "HostCalls.h"
#include "engine/store/SqliteAttemptLog.h"
#include "engine/store/SqliteStore.h"

namespace fs = std::filesystem;

namespace desktop {

namespace {
// The record file, for reading only; null with the message written.
std::unique_ptr<eng::SqliteAttemptLog> openRecord(const DesktopOptions& options, std::ostream& err) {
    const std::string dir = options.dataDir.empty() ? eng::SqliteStore::defaultDataDir() : options.dataDir;
    const std::string file = (fs::path(dir) / eng::SqliteStore::kFileName).string();
    std::error_code ec;
    // With `ec` a filesystem error counts as no record instead of throwing. Checking first also
    // lets a missing file get its own hint, apart from one that cannot be read.
    if (!fs::is_regular_file(file, ec)) {
        err << "zintara: no player record at " << file << " (play a level first, or pass --data-dir)\n";
        return nullptr;
    }
    std::string why;
    auto log = eng::SqliteAttemptLog::openForReading(file, why);
    if (!log)
        err << "zintara: cannot read the player record " << file << ": " << why << "\n";
    return log;
}
} // namespace

int HistoryReport::run(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
    auto log = openRecord(options, err);
    if (!log)
        return DesktopOptions::kUsageError;
    const std::vector<eng::Attempt> rows = log->all();

    if (!options.exportHistory.empty()) {
        std::ofstream csv(options.exportHistory, std::ios::binary | std::ios::trunc);
        csv << LevelHistory::csv(rows);
        // Closing flushes buffered data, so a late write error, such as a full disk, shows in the
        // test below; a failed open is caught there too.
        csv.close();
        if (!csv) {
            err << "zintara: cannot write " << options.exportHistory << "\n";
            return DesktopOptions::kUsageError;
        }
        out << "zintara: " << rows.size() << " attempt(s) written to " << options.exportHistory << "\n";
    }
    // Not an else: with both options the table follows the export, unless the export failed and
    // returned.
    if (options.history) {
        const int unlocked = log->recordInt(HostCalls::kLevelsCount, 1);
        // Stars are looked up in the record under a key per level, not worked out from the attempt
        // rows.
        auto stars = [&](int level) {
            return log->recordInt(HostCalls::levelKey(HostCalls::kLevelStars, level), 0);
        };
        out << LevelHistory::table(LevelHistory::summarise(rows, stars, unlocked));
    }
    return 0;
}

int HistoryReport::workout(const DesktopOptions& options, std::ostream& out, std::ostream& err) {
    auto log = openRecord(options, err);
    if (!log)
        return DesktopOptions::kUsageError;
    const int unlocked = log->recordInt(HostCalls::kLevelsCount, 1);
    // The day is whatever Calendar::today() gives; options.today is not read here.
    out << Workout::report(Workout::of(*log, Calendar::today(), unlocked, false));
    return 0;
}

} // namespace desktop
