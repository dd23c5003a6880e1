/*
 * Turns script text into a list of commands, or into one error message. parseFile() reads the file
 * and hands its text to parse(), which cuts it into numbered lines and passes each to
 * parseCommand(); that strips the comment, splits the words and lets parseLine() check them
 * against the command table. parseCommand() also works alone, for lines that arrive one at a time.
 * No state is kept between calls.
 */
#include "host/desktop/ScriptParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace desktop {

namespace {

struct Syntax {
    std::string_view word;
    ScriptOp op;
    // FingerPoint: "X Y" or "N X Y".
    enum Args { None, Seconds, Point, FingerPoint, File } args;
};

// Names match exactly, case included. A new command needs a row here and a case in
// ScriptPlayer::run(), which would otherwise just answer "ok" to it.
constexpr Syntax kCommands[] = {
    {"wait", ScriptOp::Wait, Syntax::Seconds},
    {"tap", ScriptOp::Tap, Syntax::Point},
    {"down", ScriptOp::Down, Syntax::FingerPoint},
    {"move", ScriptOp::Move, Syntax::FingerPoint},
    {"up", ScriptOp::Up, Syntax::FingerPoint},
    {"screenshot", ScriptOp::Screenshot, Syntax::File},
    {"background", ScriptOp::Background, Syntax::None},
    {"foreground", ScriptOp::Foreground, Syntax::None},
    {"back", ScriptOp::Back, Syntax::None},
    {"quit", ScriptOp::Quit, Syntax::None},
    {"log", ScriptOp::Log, Syntax::None},
    {"size", ScriptOp::Size, Syntax::None},
};

// The words are views into the line, so they last no longer than its text.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        // The cast matters because isspace() is undefined for negative values, which a plain char
        // may hold. A carriage return counts as space, so lines ending in CR LF work too.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        // Spaces at the end of the line leave nothing after them, and no empty word is added.
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The whole word must be the number: "1.5x" is refused, and so is "+5", as from_chars takes no
// plus sign. It does read "inf" and "nan", which the isfinite() test turns away.
std::optional<double> number(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A word as it may be shown on a terminal: quoted, with control bytes,
// non-ASCII bytes, quotes and backslashes escaped.
std::string shown(std::string_view word) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : word) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c > 0x7E) {
            // Two hex digits, high half first: the byte 0x1B becomes \x1b.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

bool endsWithPng(std::string_view f) {
    // A bare ".png" has no name before the ending and is refused.
    if (f.size() <= 4)
        return false;
    std::string ext(f.substr(f.size() - 4));
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

// Fills `cmd` from the words of one line; returns what is wrong, or "".
std::string parseLine(const std::vector<std::string_view>& w, ScriptCommand& cmd) {
    // Needs at least one word, which parseCommand() ensures; w[0] and every w.size() - 1 below
    // rely on it.
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kCommands)
        if (s.word == w[0])
            syntax = &s;
    if (!syntax)
        return "unknown command " + shown(w[0]);
    cmd.op = syntax->op;
    std::string name(w[0]);
    // For a FingerPoint command the 1 is only a placeholder, replaced below by the count given
    // once that is known to be 2 or 3.
    size_t want = syntax->args == Syntax::None ? 0 : syntax->args == Syntax::Point ? 2 : 1;
    if (syntax->args == Syntax::FingerPoint) {
        if (w.size() - 1 != 2 && w.size() - 1 != 3)
            return name + " needs X and Y, or a finger N and X and Y";
        want = w.size() - 1;
    }
    if (w.size() - 1 != want) {
        switch (syntax->args) {
        case Syntax::None:
            return name + " takes no arguments";
        case Syntax::Seconds:
            return "wait needs one number of seconds";
        case Syntax::Point:
        case Syntax::FingerPoint:
            return name + " needs two numbers, X and Y";
        case Syntax::File:
            return "screenshot needs one file name";
        }
    }
    switch (syntax->args) {
    case Syntax::None:
        break;
    case Syntax::Seconds: {
        auto s = number(w[1]);
        if (!s)
            return shown(w[1]) + " is not a number of seconds";
        if (*s < 0)
            return "wait cannot be negative";
        // The word has already parsed as a number, so it holds no quotes or control bytes and goes
        // into the message unescaped.
        if (*s > ScriptParser::kMaxWaitSeconds)
            return "wait of " + std::string(w[1]) + " seconds is longer than a day";
        cmd.seconds = *s;
        break;
    }
    case Syntax::Point:
    case Syntax::FingerPoint: {
        size_t at = 1;
        // Four words can only be a finger command with N: "down 2 100 50" sets finger 2 and reads
        // the point from w[2] and w[3]. With three words the finger keeps its default of 0.
        if (w.size() == 4) {
            auto n = number(w[1]);
            // Read as a double, so "2.0" passes as finger 2 while "2.5" fails the floor test. The
            // range is checked before the cast to int.
            if (!n || *n != std::floor(*n) || *n < 0 || *n >= ScriptParser::kFingers)
                return "finger " + shown(w[1]) + " is not a whole number from 0 to 9";
            cmd.finger = static_cast<int>(*n);
            at = 2;
        }
        auto x = number(w[at]), y = number(w[at + 1]);
        if (!x)
            return shown(w[at]) + " is not a number";
        if (!y)
            return shown(w[at + 1]) + " is not a number";
        // Compared as doubles, before the narrowing to float; exactly the limit is still accepted.
        if (std::fabs(*x) > ScriptParser::kMaxCoordinate || std::fabs(*y) > ScriptParser::kMaxCoordinate)
            return name + " at " + std::string(w[at]) + " " + std::string(w[at + 1]) +
                   " is far off the screen";
        cmd.at = eng::Vec2(static_cast<float>(*x), static_cast<float>(*y));
        break;
    }
    case Syntax::File:
        if (!endsWithPng(w[1]))
            return "screenshot file " + shown(w[1]) + " must end in .png";
        cmd.file = std::string(w[1]);
        break;
    }
    return {};
}

} // namespace

Script ScriptParser::parse(std::string_view text, const std::string& name) {
    Script script;
    int lineNo = 0;
    size_t pos = 0;
    // pos may equal the size, so text after the last newline is handled even when empty: "a\n"
    // gives "a" and then a blank line. The step to end + 1 then passes the size and ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        std::string what;
        std::optional<ScriptCommand> cmd = parseCommand(line, lineNo, what);
        // The message, not the missing command, marks a bad line, since a blank line returns no
        // command either.
        if (!what.empty()) {
            // The commands before the bad line are dropped, so a failed script holds none to run.
            script.commands.clear();
            script.error = name + ":" + std::to_string(lineNo) + ": " + what;
            return script;
        }
        if (cmd)
            script.commands.push_back(std::move(*cmd));
    }
    return script;
}

std::optional<ScriptCommand> ScriptParser::parseCommand(std::string_view line, int lineNo,
                                                        std::string& error) {
    error.clear();
    // A "#" cuts the line even inside a word: "screenshot a#b.png" is read as "screenshot a" and
    // refused for its ending.
    if (size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    auto w = words(line);
    if (w.empty())
        return std::nullopt;
    ScriptCommand cmd;
    cmd.line = lineNo;
    // On an error cmd may be partly filled, so it is not returned.
    if (error = parseLine(w, cmd); !error.empty())
        return std::nullopt;
    return cmd;
}

Script ScriptParser::parseFile(const std::string& path) {
    Script failed;
    std::error_code ec;
    // Some platforms let a folder be opened like a file, so it is ruled out first. With the error
    // code the test doesn't throw, and a path that doesn't exist goes on to fail at the open.
    if (std::filesystem::is_directory(path, ec)) {
        failed.error = path + ": is a folder, not a script";
        return failed;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty buffer sets the fail bit on text, so an empty file looks like a failure
    // here. The peek tells them apart: at the end of the file it is an empty script, which parses
    // to no commands.
    if (!in || (!(text << in.rdbuf()) && in.peek() != std::char_traits<char>::eof())) {
        failed.error = path + ": cannot read the script";
        return failed;
    }
    return parse(text.str(), path);
}

} // namespace desktop
