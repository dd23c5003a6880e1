#pragma once
// The desktop program's scripts: one command a line, "#" starts a comment.
//
//   wait SECONDS | tap X Y | down [N] X Y | move [N] X Y | up [N] X Y
//   screenshot FILE.png | background | foreground | back | quit
//   log | size                      (for programs driving the game, see ScriptPlayer)
//
// N is a finger, 0..9 (0 when left out). Commands with no wait between them
// land in the same frame, so two fingers can press or a finger press and
// lift in one frame. Coordinates are design units, origin bottom left. The whole script is
// read before the game starts, so a bad line stops nothing half-way.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"

namespace desktop {

enum class ScriptOp { Wait, Tap, Down, Move, Up, Screenshot, Background, Foreground, Back, Quit, Log, Size };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;
    double seconds = 0; // wait
    eng::Vec2 at;       // tap, down, move, up
    int finger = 0;     // down, move, up
    std::string file;   // screenshot
};

struct Script {
    std::vector<ScriptCommand> commands;
    // "name:line: what was wrong" for the first bad line; empty when all is well.
    std::string error;
    bool ok() const { return error.empty(); }
};

class ScriptParser {
  public:
    // A longer wait is a typing error, not a plan: it would run for ever.
    static constexpr double kMaxWaitSeconds = 24 * 60 * 60;
    // Points are design units; far beyond the screen is a typing error too.
    static constexpr double kMaxCoordinate = 1e6;
    static constexpr int kFingers = 10;

    // name: how the script is called in error messages.
    static Script parse(std::string_view text, const std::string& name);
    // A file that cannot be read, or a folder, is an error too.
    static Script parseFile(const std::string& path);
    // One line as it comes: nothing for a blank or comment line, or for a
    // bad one, when `error` says what is wrong (without name and number).
    static std::optional<ScriptCommand> parseCommand(std::string_view line, int lineNo, std::string& error);
};

} // namespace desktop
