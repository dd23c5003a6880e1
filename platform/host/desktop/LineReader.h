#pragma once
// Lines of a stream read on a thread of their own, so the program can take
// them as they arrive without stopping its frames (or wait for the next).
// Of a line longer than the limit only its first limit + 1 bytes are kept
// (the reader of lines can tell it is too long); the rest is skipped.
//
//   desktop::LineReader input(std::cin);
//   while (auto line = input.next(/*wait=*/true)) use(*line);   // until the input ends
#include <istream>
#include <memory>
#include <optional>
#include <string>

namespace desktop {

class LineReader {
  public:
    // The stream must live as long as the process (standard input): a
    // reader still waiting on it when the program ends is left behind.
    explicit LineReader(std::istream& in, size_t maxLine = 64 * 1024);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line; with wait, blocks until one comes or the input ends.
    // Nothing when there is no line (yet, or any more).
    std::optional<std::string> next(bool wait);
    // The input has ended and every line has been taken.
    bool ended() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace desktop
