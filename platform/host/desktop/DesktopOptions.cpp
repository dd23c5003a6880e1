/*
 * Turns the command line into a DesktopOptions value, or into an exit status when the program
 * should stop straight away. Each option is bound to a field that CLI11 fills during the parse;
 * the seed, the size and the date must also pass a check on their raw text. The frame size takes a
 * detour through a local string and is split into width and height only once the whole parse has
 * succeeded. Options are not checked against each other, and acting on them is left to the caller.
 */
#include "host/desktop/DesktopOptions.h"

#include <CLI/CLI.hpp>

#include "engine/store/SqliteStore.h"

#include <charconv>
#include <ostream>

#include "History/Calendar.h"

#ifndef ZINTARA_VERSION
#define ZINTARA_VERSION "dev"
#endif

namespace desktop {

namespace {

// Inclusive: a side of 16384 is accepted, 16385 is refused.
constexpr int kMaxSide = 16384;

constexpr const char* kHelpFooter =
    "Settings: the gear on the main menu. Sounds and Music on or off, colour-safe\n"
    "colours (red and blue where levels 2, 3, 4, 12 and 15 show red and green), and\n"
    "Reset progress (the old record is kept beside the new one as\n"
    "player.sqlite.reset-DATE; put it back as player.sqlite to undo).\n"
    "\n"
    "Keys: Esc is the phone's back key (in the main menu it closes the game),\n"
    "F11 toggles full screen. The mouse is your finger.\n"
    "\n"
    "Script commands (--script FILE or -), one a line, # starts a comment;\n"
    "X Y in design units from the bottom left:\n"
    "  wait SECONDS   tap X Y   down X Y   move X Y   up X Y   screenshot FILE.png\n"
    "  background   foreground   back   quit   log   size\n";

// Splits at the first x, so "1136x640" gives 1136 and 640, while in "1x2x3" the right part "2x3"
// fails. On failure w and h may already have been changed, so use them only after a true result.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    auto side = [](std::string_view s, int& out) {
        // from_chars takes no leading space or plus sign and reports overflow through ec.
        // Comparing end with the end of the text refuses trailing characters, as in "640px".
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out > 0 && out <= kMaxSide;
    };
    return side(std::string_view(text).substr(0, x), w) && side(std::string_view(text).substr(x + 1), h);
}

} // namespace

DesktopOptions::Parsed DesktopOptions::parse(int argc, const char* const* argv, std::ostream& out,
                                             std::ostream& err) {
    Parsed parsed;
    DesktopOptions& o = parsed.options;
    // Must outlive app.parse, which writes into it through a reference.
    std::string size;

    CLI::App app{"Zintara: twenty brain-training mini-games.", "zintara"};
    app.add_option("--data-dir", o.dataDir, "Folder of the player's record (default: the user's data folder)")
        ->type_name("DIR");
    app.add_option("--resources", o.resources,
                   "Folder holding iphonehd/ (default: Resources next to the program)")
        ->type_name("DIR");
    app.add_option("--seed", o.seed, "Fixed seed for every random number")
        ->type_name("N")
        ->check(CLI::Validator(
            [](std::string& s) {
                // Only tests the text; CLI11 makes its own conversion into o.seed. With an
                // unsigned type from_chars refuses "-1", and 2^64 itself is out of range. An empty
                // result means accepted; other text becomes the error message.
                uint64_t v = 0;
                auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
                bool whole = !s.empty() && ec == std::errc() && end == s.data() + s.size();
                return whole ? std::string() : "expected a whole number from 0 to 2^64 - 1, not " + s;
            },
            ""));
    app.add_option("--size", size, "Frame size in pixels (default 1136x640)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& s) {
                int w = 0, h = 0;
                return parseSize(s, w, h) ? std::string() : "expected WxH in pixels, like 1136x640, not " + s;
            },
            ""));
    app.add_flag("--headless", o.headless, "No window and no sound; time runs as fast as it can");
    app.add_option("--script", o.script,
                   "Play the commands of FILE, then exit; - reads them from standard input and answers each")
        ->type_name("FILE");
    app.add_option("--log", o.logFile, "Append the log to FILE instead of the terminal")->type_name("FILE");
    app.add_flag("--verbose", o.verbose, "Also log scene changes and every sound played");
    app.add_flag("--history", o.history, "Print each level's attempts, last results and trend, then exit");
    app.add_option("--export-history", o.exportHistory,
                   "Write every finished attempt to FILE as CSV, then exit")
        ->type_name("FILE.csv");
    app.add_flag("--workout", o.workout, "Print today's workout and the streak, then exit");
    app.add_option("--today", o.today, "The day for the workout (default: the clock's)")
        ->type_name("YYYY-MM-DD")
        ->check(CLI::Validator(
            [](std::string& s) {
                return Calendar::parse(s) ? std::string() : "expected a real date as YYYY-MM-DD, not " + s;
            },
            ""));
    app.add_option(
           "--friends-server", o.friendsServer,
           "Play against the friends service at URL (default: the record's friendsServer, else offline)")
        ->type_name("URL");
    app.set_version_flag("--version", std::string("zintara ") + ZINTARA_VERSION);
    // Built on each run, not just for --help, so the default folder is worked out even when
    // --data-dir is given.
    app.footer(std::string(kHelpFooter) +
               "\nThe player's record: player.sqlite in the data folder, by default\n"
               "$XDG_DATA_HOME/zintara, else ~/.local/share/zintara (here: " +
               eng::SqliteStore::defaultDataDir() + ").");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version also arrive here as exceptions. exit prints them to out and returns
        // 0; real mistakes go to err, and their various CLI11 codes all become kUsageError.
        int code = app.exit(e, out, err);
        parsed.exitStatus = code == 0 ? 0 : kUsageError;
        return parsed;
    }
    // Empty means --size was not given, so width and height keep their defaults. The result can be
    // ignored because the validator has already accepted this same text.
    if (!size.empty())
        parseSize(size, o.width, o.height);
    return parsed;
}

} // namespace desktop
