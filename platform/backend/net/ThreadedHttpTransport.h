#pragma once
// The friends service over HTTP or HTTPS (cpp-httplib) on a worker thread of
// its own: requests go out one at a time in the order sent, and answers wait
// in a queue for the main thread's deliver().
//
// Built as a module of its own (libzintara_http.so), with cpp-httplib and the
// TLS libraries behind it, which the program loads only when a friends
// service is set (FriendsServiceLink.h): a start without one never maps them.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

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

} // namespace backend

// The module's one entry: a new transport to a base address ("http://HOST:PORT"
// or "https://..."), owned by the caller.
extern "C" social::HttpTransport* zintaraHttpTransport(const char* baseUrl);
