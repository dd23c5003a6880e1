#pragma once
// Plays a script against the frame clock: 60 frames a second, whatever the
// real speed. Each frame the program calls beforeFrame(), steps the game,
// then afterFrame().
//
// "wait S" lets round(S × 60) frames pass; "tap" puts the finger down, lets
// one frame pass and lifts it at the start of the next; the other commands
// take no time, so several of them act on the same frame.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/desktop/ScriptParser.h"
#include "host/desktop/ScriptTarget.h"

namespace desktop {

class ScriptPlayer {
  public:
    static constexpr int kFramesPerSecond = 60;

    explicit ScriptPlayer(std::vector<ScriptCommand> commands) : m_commands(std::move(commands)) {}

    // Runs every command due before the coming frame.
    void beforeFrame(ScriptTarget& target);
    void afterFrame();
    // Nothing left to run and nothing waiting to be stepped: the program ends.
    bool finished() const;

  private:
    std::vector<ScriptCommand> m_commands;
    size_t m_next = 0;
    int64_t m_waitFrames = 0;
    std::optional<eng::Vec2> m_pendingUp;
    bool m_touchedThisFrame = false;
    bool m_quit = false;
};

} // namespace desktop
