/*
 * Hands out one log for the whole process, the host's if set and otherwise an in-memory one, and
 * formats times as UTC text.
 */
#include "engine/AttemptLog.h"

#include <ctime>

namespace eng {

namespace {
AttemptLog* g_shared = nullptr;

// Built on first use; its rows stay when a host log takes over.
MemoryAttemptLog& processLog() {
    static MemoryAttemptLog log;
    return log;
}
} // namespace

AttemptLog& AttemptLog::shared() {
    return g_shared ? *g_shared : processLog();
}

void AttemptLog::setShared(AttemptLog* log) {
    g_shared = log;
}

std::string AttemptLog::isoTime(int64_t secondsUtc) {
    const std::time_t t = static_cast<std::time_t>(secondsUtc);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

} // namespace eng
