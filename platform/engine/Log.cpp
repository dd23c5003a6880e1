/*
 * Builds printf-style strings and sends log lines to their destination. log and logVerbose format
 * their arguments and pass the text to Log::write, which makes control bytes visible, shows the
 * line to the tap and then gives it to exactly one place: the sink if set, else the opened file,
 * else stderr. The destinations and the verbose flag are process-wide state in this file.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace eng {

namespace {
Log::Sink g_sink;
Log::Sink g_tap;
std::unique_ptr<FILE, int (*)(FILE*)> g_file(nullptr, fclose);
bool g_verbose = false;
} // namespace

std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    // The measuring pass uses up the list it is given, so it runs on a copy and leaves args for
    // the second pass.
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A formatting error (negative) and an empty result (zero) both come back as an empty string.
    if (n <= 0)
        return {};
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = vformat(fmt, args);
    va_end(args);
    return s;
}

namespace {
// One line stays one line: a control byte in it (a name from outside data
// may hold a newline) is written as \xNN, so no text can pass for a line
// of its own, nor for a driver's answer.
std::string oneLine(const std::string& line) {
    // Tab is let through, and so are bytes from 0x80 up, which keeps UTF-8 text readable. The
    // parameter is unsigned because a signed char would make those bytes negative and thus below
    // 0x20.
    auto control = [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; };
    if (std::none_of(line.begin(), line.end(),
                     [&](char c) { return control(static_cast<unsigned char>(c)); }))
        return line;
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (control(c)) {
            // A newline, 0x0A, becomes the four characters \x0a: the high half gives 0, the low
            // half gives a.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}
} // namespace

void Log::write(const std::string& raw) {
    const std::string line = oneLine(raw);
    if (g_tap)
        g_tap(line);
    // A set sink takes the place of the file and stderr. Clearing it returns output to the file if
    // one was opened.
    if (g_sink) {
        g_sink(line);
        return;
    }
    FILE* out = g_file ? g_file.get() : stderr;
    fwrite(line.data(), 1, line.size(), out);
    fputc('\n', out);
    fflush(out);
}

void Log::setSink(Sink sink) {
    g_sink = std::move(sink);
}

void Log::setTap(Sink tap) {
    g_tap = std::move(tap);
}

bool Log::toFile(const std::string& path) {
    FILE* f = fopen(path.c_str(), "a");
    if (!f)
        return false;
    // Closes a previously opened file. A failed open returns earlier, so the old destination stays
    // in use.
    g_file.reset(f);
    return true;
}

void Log::setVerbose(bool verbose) {
    g_verbose = verbose;
}
bool Log::verbose() {
    return g_verbose;
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    Log::write(vformat(fmt, args));
    va_end(args);
}

void logVerbose(const char* fmt, ...) {
    if (!g_verbose)
        return;
    va_list args;
    va_start(args, fmt);
    Log::write(vformat(fmt, args));
    va_end(args);
}

} // namespace eng
