/*
 * Turns a blocking stream into a queue of lines. A detached thread reads the stream's buffer byte
 * by byte, cuts it at newlines and queues each piece, while next() and ended() look at the queue
 * from the caller's side. The two sides meet only in Shared, whose mutex guards both the queue and
 * the end flag.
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

LineReader::LineReader(std::istream& in, size_t maxLine) : m_shared(std::make_shared<Shared>()) {
    // The thread holds the shared part, so it may outlive the reader.
    std::thread([shared = m_shared, &in, maxLine] {
        std::streambuf* buf = in.rdbuf();
        using Traits = std::char_traits<char>;
        // The lock is held just for the push, not while the thread waits for input, so a caller
        // that doesn't wait gets its reply promptly.
        auto deliver = [&shared](std::string line) {
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->lines.push_back(std::move(line));
            shared->arrived.notify_one();
        };
        std::string line;
        int c;
        while ((c = buf->sbumpc()) != Traits::eof()) {
            if (c == '\n') {
                deliver(std::move(line));
                line.clear();
            } else if (line.size() < maxLine + 1) {
                // With maxLine 4, "abcd" is delivered at its newline, but "abcdef" goes out as
                // "abcde" and the "f" is dropped.
                line += static_cast<char>(c);
                // Too long: passed on at once, and the rest of it skipped.
                if (line.size() == maxLine + 1) {
                    deliver(std::move(line));
                    line.clear();
                    while ((c = buf->sbumpc()) != Traits::eof() && c != '\n') {
                    }
                    if (c == Traits::eof())
                        break;
                }
            }
        }
        // A last line without a newline still counts; input that ends in a newline adds no empty
        // line.
        if (!line.empty())
            deliver(std::move(line));
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->eof = true;
        shared->arrived.notify_one();
    }).detach();
}

LineReader::~LineReader() = default;

std::optional<std::string> LineReader::next(bool wait) {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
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
    // The end flag can be set while lines are still queued, so both are checked.
    return m_shared->eof && m_shared->lines.empty();
}

} // namespace desktop
