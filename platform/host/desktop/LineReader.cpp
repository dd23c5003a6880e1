/*
 * A detached thread blocks in getline and queues what it reads, and next() takes lines from the
 * front in arrival order. Both sides meet in one block under its mutex, where the end of input is
 * a flag set after the last line.
 */
#include "host/desktop/LineReader.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace desktop {

struct LineReader::Shared {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::string> lines;
    bool eof = false;
};

LineReader::LineReader(std::istream& in) : m_shared(std::make_shared<Shared>()) {
    // The thread holds the shared part, so it may outlive the reader.
    std::thread([shared = m_shared, &in] {
        std::string line;
        while (std::getline(in, line)) {
            // Locked only once a line is read, so next(false) does not wait for slow input.
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->lines.push_back(std::move(line));
            shared->arrived.notify_one();
        }
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->eof = true;
        shared->arrived.notify_one();
    }).detach();
}

LineReader::~LineReader() = default;

std::optional<std::string> LineReader::next(bool wait) {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    // The end of input also ends the wait, or the caller would block for ever.
    if (wait)
        m_shared->arrived.wait(lock, [this] { return !m_shared->lines.empty() || m_shared->eof; });
    if (m_shared->lines.empty())
        return std::nullopt;
    std::string line = std::move(m_shared->lines.front());
    m_shared->lines.pop_front();
    return line;
}

bool LineReader::ended() const {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    return m_shared->eof && m_shared->lines.empty();
}

} // namespace desktop
