#pragma once
// The player's clock and calendar: the moment an attempt finishes, and the
// day the workout belongs to. A day is a number (days since 1970-01-01) of
// the player's local calendar; "--today YYYY-MM-DD" fixes it for a run.
//
//   int day = Calendar::today();
//   Calendar::text(day);              // "2027-01-04"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class Calendar {
  public:
    Calendar() = delete;

    // Seconds since 1970, UTC.
    static int64_t now();
    // The day fixed for this run, or the local date of now().
    static int today();
    // The local date of a moment.
    static int dayOf(int64_t secondsUtc);
    // A local time of a day, as seconds since 1970, UTC.
    static int64_t moment(int day, int hour, int minute);

    // "2027-01-04".
    static std::string text(int day);
    // A real date written as YYYY-MM-DD, or nothing.
    static std::optional<int> parse(std::string_view text);
    // 0 Monday .. 6 Sunday.
    static int weekday(int day);

    // --today; nothing: the clock says.
    static void setToday(std::optional<int> day);
    // Tests set the clock; an empty one is the system's again.
    static void setClock(std::function<int64_t()> clock);
};
