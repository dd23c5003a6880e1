#pragma once
// Plays a script against the frame clock: 60 frames a second, whatever the
// real speed. Each frame the program calls beforeFrame(), steps the game,
// then afterFrame().
//
// "wait S" lets round(S × 60) frames pass; "tap" puts the finger down, lets
// one frame pass and lifts it at the start of the next; the other commands
// take no time, so several of them act on the same frame.
//
// A streaming player takes its commands as they come (standard input) and
// answers each one on its output once it is done: "ok", or "error: ..." for
// a line it could not read or a screenshot it could not write; "log" first
// writes the log lines since the last "log", each after "| ", and "size"
// answers "ok W H". A wait is done when its last frame has passed, a tap
// once its finger is lifted. When it has nothing to run it is idle(): no
// frame needs to pass until more input comes. The end of input acts as quit.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/desktop/ScriptParser.h"
#include "host/desktop/ScriptTarget.h"

namespace desktop {

class ScriptPlayer {
  public:
    static constexpr int kFramesPerSecond = 60;

    explicit ScriptPlayer(std::vector<ScriptCommand> commands);
    // A player whose commands come one at a time, answered on `answers`.
    explicit ScriptPlayer(std::ostream& answers);

    // Streaming: the next line, a line that could not be read (answered
    // with `error` in its turn), the end of input.
    void append(ScriptCommand command);
    void appendError(std::string error);
    void endOfInput();

    // Runs every command due before the coming frame.
    void beforeFrame(ScriptTarget& target);
    void afterFrame();
    // Nothing left to run and nothing waiting to be stepped: the program ends.
    bool finished() const;
    // Streaming, with nothing to run before more input comes.
    bool idle() const;
    bool isStreaming() const { return m_answers != nullptr; }

  private:
    // The line of the quit that the end of input stands for.
    static constexpr int kEndOfInput = -1;
    struct Entry {
        ScriptCommand command;
        std::string error; // a line that could not be read
    };
    // Runs one command; false when it takes frames before it is done.
    bool run(const ScriptCommand& c, ScriptTarget& target);
    void answer(const std::string& line);

    std::vector<Entry> m_entries;
    size_t m_next = 0;
    int64_t m_waitFrames = 0;
    std::optional<eng::Vec2> m_pendingUp;
    // The wait or tap whose frames are passing, answered when they have.
    bool m_answerPending = false;
    bool m_touchedThisFrame = false;
    bool m_quit = false;
    bool m_inputEnded = true;
    std::ostream* m_answers = nullptr;
};

} // namespace desktop
