#pragma once
// The program's command line.
//
//   auto parsed = desktop::DesktopOptions::parse(argc, argv, std::cout, std::cerr);
//   if (parsed.exitStatus) return *parsed.exitStatus; // --help, --version, or a bad option (2)
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace desktop {

struct DesktopOptions {
    static constexpr int kUsageError = 2;

    std::string dataDir;   // empty: the player's default data folder
    std::string resources; // empty: "Resources" next to the executable
    std::optional<uint64_t> seed;
    int width = 1136; // the frame handed to the start call, in pixels
    int height = 640;
    bool headless = false;
    std::string script;
    std::string logFile;
    bool verbose = false;
    // Print the per-level history table, or write every attempt as CSV, and
    // exit without opening a window.
    bool history = false;
    std::string exportHistory;
    // Print today's workout and the streak, and exit.
    bool workout = false;
    // YYYY-MM-DD: the day for the workout, instead of the clock's.
    std::string today;
    // The friends service to play against; empty: the record's "friendsServer", else offline.
    std::string friendsServer;

    struct Parsed;
    // Help and version are written to `out`, errors (naming the option) to `err`.
    static Parsed parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};

struct DesktopOptions::Parsed {
    DesktopOptions options;
    // Set when the program should stop now: 0 after --help or --version,
    // kUsageError for an unknown or malformed option.
    std::optional<int> exitStatus;
};

} // namespace desktop
