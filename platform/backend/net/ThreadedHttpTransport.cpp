/*
 * Carries HTTP requests from the caller's thread to one worker and brings the answers back. send()
 * queues a job and wakes the worker, which performs it with its own client and moves it to the
 * finished queue; deliver() then runs the callbacks on the thread that calls it. One mutex guards
 * both queues, the stop flag and the pointer to the client, and it is not held during the network
 * call.
 */
#include "backend/net/ThreadedHttpTransport.h"

#include <httplib.h>

namespace backend {

// The thread is the last member declared, so the mutex, the queues and the flag exist before
// work() touches them.
ThreadedHttpTransport::ThreadedHttpTransport(std::string baseUrl)
    : m_baseUrl(std::move(baseUrl)), m_worker([this] { work(); }) {}

ThreadedHttpTransport::~ThreadedHttpTransport() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting.clear();
        // A request under way is cut off, not waited out.
        if (m_client)
            m_client->stop();
    }
    m_wake.notify_all();
    m_worker.join();
}

void ThreadedHttpTransport::send(social::HttpRequest request, std::function<void(social::HttpAnswer)> done) {
    {
        std::lock_guard lock(m_mutex);
        m_waiting.push_back({std::move(request), std::move(done), {}});
    }
    m_wake.notify_one();
}

void ThreadedHttpTransport::deliver() {
    // Swapped out under the lock and run without it, so a callback may call send() itself without
    // locking the mutex twice.
    std::deque<Job> finished;
    {
        std::lock_guard lock(m_mutex);
        finished.swap(m_finished);
    }
    for (Job& job : finished)
        job.done(std::move(job.answer));
}

void ThreadedHttpTransport::work() {
    httplib::Client client(m_baseUrl);
    client.set_connection_timeout(3, 0);
    client.set_read_timeout(10, 0);
    client.set_write_timeout(10, 0);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    {
        std::lock_guard lock(m_mutex);
        m_client = &client;
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
            if (m_stopping) {
                // Cleared under the lock while the client still exists, so the destructor cannot
                // call stop() on a dead one.
                m_client = nullptr;
                return;
            }
            job = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        httplib::Request req;
        req.method = job.request.method;
        req.path = job.request.path;
        if (!job.request.token.empty())
            req.set_header("Authorization", "Bearer " + job.request.token);
        if (!job.request.body.empty() || job.request.method != "GET") {
            req.body = job.request.body;
            req.set_header("Content-Type", job.request.contentType);
        }
        std::string body;
        bool tooLong = false;
        req.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
            // Checked before appending, so the body never grows beyond the limit.
            if (body.size() + size > kMaxAnswerBytes) {
                tooLong = true;
                return false;
            }
            body.append(data, size);
            return true;
        };
        social::HttpAnswer& answer = job.answer;
        httplib::Result result = client.send(req);
        // Stopping the receiver also makes the request fail, so tooLong decides which message is
        // given.
        if (!result || tooLong) {
            answer.error = tooLong ? "the answer is too long" : httplib::to_string(result.error());
        } else {
            answer.status = result->status;
            answer.body = std::move(body);
            answer.contentType = result->get_header_value("Content-Type");
        }
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            m_client = nullptr;
            return;
        }
        m_finished.push_back(std::move(job));
    }
}

} // namespace backend

extern "C" social::HttpTransport* zintaraHttpTransport(const char* baseUrl) {
    return new backend::ThreadedHttpTransport(baseUrl);
}
