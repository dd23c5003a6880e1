#pragma once
// zintara --history, --export-history FILE.csv and --workout: the player's
// attempt history and today's workout, read from the record file without
// starting the game.
#include <iosfwd>

#include "host/desktop/DesktopOptions.h"

namespace desktop {

class HistoryReport {
  public:
    // 0 when done, DesktopOptions::kUsageError (2) with a message on `err`
    // when the record cannot be read or the CSV cannot be written.
    static int run(const DesktopOptions& options, std::ostream& out, std::ostream& err);
    // "YYYY-MM-DD streak N", then one line per level; the same exit statuses.
    // Reads only: the game keeps the day's levels when it starts.
    static int workout(const DesktopOptions& options, std::ostream& out, std::ostream& err);
};

} // namespace desktop
