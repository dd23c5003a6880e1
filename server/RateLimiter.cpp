#include "RateLimiter.h"

#include <algorithm>

namespace friends {

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
    if (m_rate <= 0)
        return true;
    std::lock_guard lock(m_mutex);
    auto refilled = [&](const Bucket& b) {
        double seconds = std::chrono::duration<double>(now - b.at).count();
        return std::min(m_burst, b.level + seconds * m_rate);
    };
    if (m_buckets.size() > kPruneAbove) {
        for (auto it = m_buckets.begin(); it != m_buckets.end();)
            it = refilled(it->second) >= m_burst ? m_buckets.erase(it) : std::next(it);
    }
    auto [it, fresh] = m_buckets.try_emplace(key, Bucket{m_burst, now});
    Bucket& b = it->second;
    b.level = refilled(b);
    b.at = now;
    if (b.level < 1)
        return false;
    b.level -= 1;
    return true;
}

} // namespace friends
