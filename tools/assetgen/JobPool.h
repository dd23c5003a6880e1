#pragma once
// Runs a list of independent jobs on a few threads.
#include <functional>
#include <vector>

namespace gen {

class JobPool {
  public:
    explicit JobPool(int threads);
    void add(std::function<void()> job) { m_jobs.push_back(std::move(job)); }
    // Runs every job added so far, longest-first order is the caller's business.
    void run();

  private:
    int m_threads;
    std::vector<std::function<void()>> m_jobs;
};

} // namespace gen
