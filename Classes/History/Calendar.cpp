/*
 * Converts between UTC seconds, local dates and day numbers, and supplies the current time and
 * day. Two file-level overrides steer it: g_clock replaces the system clock in now(), and g_today
 * replaces the date that today() would work out from now(). Fixing the day leaves now() running.
 */
#include "History/Calendar.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {
std::optional<int> g_today;
std::function<int64_t()> g_clock;

int dayNumber(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    return static_cast<int>(
        sys_days(year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)))
            .time_since_epoch()
            .count());
}

std::chrono::year_month_day civil(int day) {
    return std::chrono::year_month_day(std::chrono::sys_days(std::chrono::days(day)));
}
} // namespace

int64_t Calendar::now() {
    if (g_clock)
        return g_clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int Calendar::today() {
    return g_today ? *g_today : dayOf(now());
}

// Counts local dates, not blocks of 86400 seconds. In a zone three hours ahead of UTC, second
// 81000 is 22:30 UTC on day 0 but 01:30 local time on the next date, so the result is 1.
int Calendar::dayOf(int64_t secondsUtc) {
    const std::time_t t = static_cast<std::time_t>(secondsUtc);
    std::tm local{};
    localtime_r(&t, &local);
    return dayNumber(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                     static_cast<unsigned>(local.tm_mday));
}

int64_t Calendar::moment(int day, int hour, int minute) {
    const auto ymd = civil(day);
    std::tm local{};
    local.tm_year = static_cast<int>(ymd.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    local.tm_hour = hour;
    local.tm_min = minute;
    // A negative value makes mktime work out whether summer time applies at that local time.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local));
}

std::string Calendar::text(int day) {
    const auto ymd = civil(day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buf;
}

std::optional<int> Calendar::parse(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-')
        return std::nullopt;
    // Gives -1 for a non-digit, which the range checks below reject along with years before 1970.
    auto number = [&](size_t from, size_t n) {
        int v = 0;
        for (size_t i = from; i < from + n; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 1970 || m < 1 || d < 1)
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(static_cast<unsigned>(m)),
                                          std::chrono::day(static_cast<unsigned>(d))};
    // Catches dates that pass the simple checks but don't exist, such as 2027-02-30.
    if (!ymd.ok())
        return std::nullopt;
    return dayNumber(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
}

// Adding 7 keeps the sum positive for days before 1970. Day 20822 is 2027-01-04: 20822 % 7 is 4,
// and (4 + 7 + 3) % 7 is 0, Monday.
int Calendar::weekday(int day) {
    // 1970-01-01 was a Thursday.
    return ((day % 7) + 7 + 3) % 7;
}

void Calendar::setToday(std::optional<int> day) {
    g_today = day;
}

void Calendar::setClock(std::function<int64_t()> clock) {
    g_clock = std::move(clock);
}
