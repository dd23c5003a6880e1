/*
 * Runs queued script commands in step with the frames. beforeFrame() finishes a tap left from the
 * frame before, then runs entries until one needs frames to pass; afterFrame() counts those frames
 * down. Each frame needs both calls in that order, with the game's step between them. The same
 * queue serves a whole script and a streaming one, which differ in whether answers are written and
 * whether more input may come.
 */
#include "host/desktop/ScriptPlayer.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace desktop {

// m_inputEnded keeps its default of true, so finished() can hold once the list has run out, and
// with no answer stream answer() does nothing.
ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) {
    for (ScriptCommand& c : commands)
        m_entries.push_back({std::move(c), {}});
}

ScriptPlayer::ScriptPlayer(std::ostream& answers) : m_inputEnded(false), m_answers(&answers) {}

void ScriptPlayer::append(ScriptCommand command) {
    m_entries.push_back({std::move(command), {}});
}

void ScriptPlayer::appendError(std::string error) {
    m_entries.push_back({{}, std::move(error)});
}

void ScriptPlayer::endOfInput() {
    // A second call must not queue another quit.
    if (m_inputEnded)
        return;
    m_inputEnded = true;
    // Nobody is there to hear its answer.
    ScriptCommand quit;
    quit.op = ScriptOp::Quit;
    quit.line = kEndOfInput;
    append(quit);
}

void ScriptPlayer::answer(const std::string& line) {
    if (!m_answers)
        return;
    *m_answers << line << '\n';
    m_answers->flush();
}

void ScriptPlayer::beforeFrame(ScriptTarget& target) {
    // Cleared even on frames that only wait, so the flag speaks for the current frame alone.
    m_touchedThisFrame = false;
    if (m_quit || m_waitFrames > 0)
        return;
    // The lift comes before the next commands, so a tap followed by another tap releases finger 0
    // before pressing it again.
    if (m_pendingUp) {
        target.touchUp(0, *m_pendingUp);
        m_pendingUp.reset();
        m_touchedThisFrame = true;
    }
    // Reached for a tap, whose answer afterFrame() held back until the lift above; a wait has been
    // answered there already.
    if (m_answerPending) {
        m_answerPending = false;
        answer("ok");
    }
    while (m_next < m_entries.size() && m_waitFrames == 0 && !m_quit) {
        // The index moves on before the command runs, so no entry runs twice. e points into
        // m_entries, so nothing called from this loop may append to it.
        const Entry& e = m_entries[m_next++];
        if (!e.error.empty()) {
            answer("error: " + e.error);
            continue;
        }
        if (run(e.command, target))
            continue;
        m_answerPending = true;
    }
}

bool ScriptPlayer::run(const ScriptCommand& c, ScriptTarget& target) {
    switch (c.op) {
    case ScriptOp::Wait:
        // Rounded to whole frames: 0.5 s is 30, while 0.005 s is 0.3, which rounds to 0, and the
        // wait is answered at once.
        m_waitFrames = std::llround(c.seconds * kFramesPerSecond);
        if (m_waitFrames > 0)
            return false;
        break;
    case ScriptOp::Tap:
        target.touchDown(0, c.at);
        m_pendingUp = c.at;
        m_waitFrames = 1;
        m_touchedThisFrame = true;
        return false;
    case ScriptOp::Down:
        target.touchDown(c.finger, c.at);
        m_touchedThisFrame = true;
        break;
    case ScriptOp::Move:
        target.touchMove(c.finger, c.at);
        m_touchedThisFrame = true;
        break;
    case ScriptOp::Up:
        target.touchUp(c.finger, c.at);
        m_touchedThisFrame = true;
        break;
    case ScriptOp::Screenshot:
        if (!target.screenshot(c.file)) {
            answer("error: cannot write the screenshot " + c.file);
            // Returning here skips the "ok" at the end, so the command gets one answer.
            return true;
        }
        break;
    case ScriptOp::Background:
        target.background();
        break;
    case ScriptOp::Foreground:
        target.foreground();
        break;
    case ScriptOp::Back:
        target.back();
        break;
    case ScriptOp::Quit:
        m_quit = true;
        target.quit();
        if (c.line == kEndOfInput)
            return true;
        break;
    case ScriptOp::Log: {
        // A script file has no one to answer, so its log goes to standard output as it is.
        std::ostream& out = m_answers ? *m_answers : std::cout;
        for (const std::string& line : target.takeLog()) {
            size_t start = 0;
            // A line of several lines is several lines.
            while (start <= line.size()) {
                // "a\nb" is written as "| a" and "| b", and an empty line still gives one "| ".
                size_t end = line.find('\n', start);
                if (end == std::string::npos)
                    end = line.size();
                out << "| " << line.substr(start, end - start) << '\n';
                start = end + 1;
            }
        }
        out.flush();
        break;
    }
    case ScriptOp::Size: {
        const eng::Size s = target.windowSize();
        char text[64];
        std::snprintf(text, sizeof text, "%g %g", static_cast<double>(s.width),
                      static_cast<double>(s.height));
        if (m_answers) {
            answer(std::string("ok ") + text);
            return true;
        }
        std::cout << text << std::endl;
        return true;
    }
    }
    answer("ok");
    return true;
}

void ScriptPlayer::afterFrame() {
    // A wait of 2 frames set before frame 1 drops to 1 after it and to 0 after frame 2, when it is
    // answered. A tap also reaches 0 here, but its lift is still pending, so the answer stays for
    // beforeFrame().
    if (m_waitFrames > 0 && --m_waitFrames == 0 && m_answerPending && !m_pendingUp) {
        m_answerPending = false;
        answer("ok");
    }
}

bool ScriptPlayer::finished() const {
    if (m_quit)
        return true;
    if (!m_inputEnded)
        return false;
    // A touch sent this frame holds off the end until the next beforeFrame() clears the flag, so
    // the game gets a step in which to handle it.
    return m_next >= m_entries.size() && m_waitFrames == 0 && !m_pendingUp && !m_touchedThisFrame;
}

bool ScriptPlayer::idle() const {
    return isStreaming() && !m_quit && m_waitFrames == 0 && !m_pendingUp && !m_answerPending &&
           m_next >= m_entries.size();
}

} // namespace desktop
