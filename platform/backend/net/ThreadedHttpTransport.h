#pragma once
// The friends service over HTTP or HTTPS (cpp-httplib) on a worker thread of
// its own: requests go out one at a time in the order sent, and answers wait
// in a queue for the main thread's deliver().
//
//   auto http = std::make_unique<backend::ThreadedHttpTransport>("http://127.0.0.1:8090");
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "social/FriendsServiceSocial.h"
#include "social/HttpTransport.h"

namespace httplib {
class Client;
}

namespace backend {

class ThreadedHttpTransport : public social::HttpTransport {
  public:
    explicit ThreadedHttpTransport(std::string baseUrl);
    // Waits for the request under way (bounded by the time-outs), drops the rest.
    ~ThreadedHttpTransport() override;

    void send(social::HttpRequest request, std::function<void(social::HttpAnswer)> done) override;
    void deliver() override;

  private:
    struct Job {
        social::HttpRequest request;
        std::function<void(social::HttpAnswer)> done;
        social::HttpAnswer answer;
    };
    void work();

    std::string m_baseUrl;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_waiting, m_finished;
    bool m_stopping = false;
    httplib::Client* m_client = nullptr; // the worker's, while it runs
    std::thread m_worker;
};

// The friends service client for a base address ("http://HOST:PORT" or
// "https://..."); nothing, with a log line, for an address it cannot use.
std::unique_ptr<social::FriendsServiceSocial> connectFriendsService(const std::string& dataDir,
                                                                    const std::string& url);

} // namespace backend
