#pragma once
// One log sink for the whole process: stderr by default, a file with --log,
// or a test's capture function.
#include <cstdarg>
#include <functional>
#include <string>

namespace eng {

// printf-style string builder.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, va_list args);

class Log {
  public:
    using Sink = std::function<void(const std::string& line)>;

    // Writes one line (no trailing newline needed).
    static void write(const std::string& line);
    // Replaces the sink; an empty sink restores stderr.
    static void setSink(Sink sink);
    // Also hands every line to this function, wherever the sink sends it
    // (a program driving the game reads them); empty: none.
    static void setTap(Sink tap);
    // Sends the log to a file (appending). Returns false when it cannot be opened.
    static bool toFile(const std::string& path);
    // Extra lines (scene changes, sounds played) only when verbose.
    static void setVerbose(bool verbose);
    static bool verbose();
};

// printf-style log line.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Logged only when verbose.
void logVerbose(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace eng
