#pragma once
// Every finished level attempt, kept beside the player's record: the history
// behind the "getting better?" screen. Rows are only ever appended. The
// host sets the shared log at start-up (an in-memory one until then).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Attempt {
    int level = 0;
    // When it finished: seconds since 1970, UTC.
    int64_t finishedAt = 0;
    int result = 0;
    // "mistakes", "seconds" or "score".
    std::string kind;
    // Mistakes and seconds always; a score only when it is not played
    // against a clock (a distance to keep small, say).
    bool lowerIsBetter = true;
    int stars = 0;
    bool award = false;
    // A cheat skipped a round or the rest of the level.
    bool skipped = false;
    int secondsPlayed = 0;
    bool operator==(const Attempt&) const = default;
};

class AttemptLog {
  public:
    virtual ~AttemptLog() = default;
    // Durable when it returns, like a record write.
    virtual void append(const Attempt& attempt) = 0;
    // Oldest first.
    virtual std::vector<Attempt> all() = 0;
    // A new player (the record has kept its copy first).
    virtual void forgetAll() = 0;

    static AttemptLog& shared();
    static void setShared(AttemptLog* log);
    // "2026-12-24T23:05:00Z"
    static std::string isoTime(int64_t secondsUtc);
};

class MemoryAttemptLog : public AttemptLog {
  public:
    void append(const Attempt& attempt) override { m_rows.push_back(attempt); }
    std::vector<Attempt> all() override { return m_rows; }
    void forgetAll() override { m_rows.clear(); }

  private:
    std::vector<Attempt> m_rows;
};

} // namespace eng
