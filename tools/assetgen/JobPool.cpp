/*
 * Up to m_threads threads, the calling one included, claim indices from a shared atomic counter
 * until the jobs run out; after joining, the list is emptied for the next batch.
 */
#include "JobPool.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace gen {

JobPool::JobPool(int threads) : m_threads(std::max(1, threads)) {}

void JobPool::run() {
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < m_jobs.size(); i = next++)
            m_jobs[i]();
    };
    std::vector<std::thread> threads;
    const int n = std::min<int>(m_threads, static_cast<int>(m_jobs.size()));
    for (int t = 1; t < n; ++t)
        threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads)
        t.join();
    m_jobs.clear();
}

} // namespace gen
