#pragma once
// Token buckets by key (an address, a token hash): `rate` requests a second
// on average, `burst` at once. Forgets keys whose bucket has filled up again
// once it holds many, so a flood of addresses cannot grow it without end.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace friends {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double rate, double burst) : m_rate(rate), m_burst(burst) {}

    // Takes one request from key's bucket; false when it is empty.
    bool allow(const std::string& key, Clock::time_point now = Clock::now());

  private:
    struct Bucket {
        double level;
        Clock::time_point at;
    };
    static constexpr size_t kPruneAbove = 100000;

    double m_rate, m_burst;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};

} // namespace friends
