#pragma once
// zintara --history and --export-history FILE.csv: the player's attempt
// history read from the record file without starting the game.
#include <iosfwd>

#include "host/desktop/DesktopOptions.h"

namespace desktop {

class HistoryReport {
  public:
    // 0 when done, DesktopOptions::kUsageError (2) with a message on `err`
    // when the record cannot be read or the CSV cannot be written.
    static int run(const DesktopOptions& options, std::ostream& out, std::ostream& err);
};

} // namespace desktop
