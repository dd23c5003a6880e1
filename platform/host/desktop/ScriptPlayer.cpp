#include "host/desktop/ScriptPlayer.h"

#include <cmath>

namespace desktop {

void ScriptPlayer::beforeFrame(ScriptTarget& target) {
    m_touchedThisFrame = false;
    if (m_quit || m_waitFrames > 0)
        return;
    if (m_pendingUp) {
        target.touchUp(*m_pendingUp);
        m_pendingUp.reset();
        m_touchedThisFrame = true;
    }
    while (m_next < m_commands.size() && m_waitFrames == 0 && !m_quit) {
        const ScriptCommand& c = m_commands[m_next++];
        switch (c.op) {
        case ScriptOp::Wait:
            m_waitFrames = std::llround(c.seconds * kFramesPerSecond);
            break;
        case ScriptOp::Tap:
            target.touchDown(c.at);
            m_pendingUp = c.at;
            m_waitFrames = 1;
            m_touchedThisFrame = true;
            break;
        case ScriptOp::Down:
            target.touchDown(c.at);
            m_touchedThisFrame = true;
            break;
        case ScriptOp::Move:
            target.touchMove(c.at);
            m_touchedThisFrame = true;
            break;
        case ScriptOp::Up:
            target.touchUp(c.at);
            m_touchedThisFrame = true;
            break;
        case ScriptOp::Screenshot:
            target.screenshot(c.file);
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
            break;
        }
    }
}

void ScriptPlayer::afterFrame() {
    if (m_waitFrames > 0)
        --m_waitFrames;
}

bool ScriptPlayer::finished() const {
    if (m_quit)
        return true;
    return m_next >= m_commands.size() && m_waitFrames == 0 && !m_pendingUp && !m_touchedThisFrame;
}

} // namespace desktop
