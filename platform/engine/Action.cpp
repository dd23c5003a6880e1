/*
 * Keeps the clock of timed and instant actions and hands unused time back; start() resets that
 * state, so an action can run again.
 */
#include "engine/Action.h"

#include <algorithm>

#include "engine/Node.h"

namespace eng {

namespace {
// Frame times add up in floating point; a step counts as reached within this.
constexpr double kEpsilon = 1e-6;
} // namespace

void Action::start(Node* target) {
    m_target = target;
    m_stopped = false;
}

void TimedAction::start(Node* target) {
    Action::start(target);
    m_elapsed = 0;
    m_done = false;
    begin();
}

double TimedAction::advance(double dt) {
    if (m_done)
        return dt;
    m_elapsed += dt;
    // A zero duration always ends here, before the division below. A 0.5 s action at 0.4 s,
    // advanced by 0.3, returns 0.2.
    if (m_elapsed >= m_duration - kEpsilon) {
        progress(1.0f);
        m_done = true;
        return std::max(0.0, m_elapsed - m_duration);
    }
    progress(static_cast<float>(m_elapsed / m_duration));
    return 0;
}

void InstantAction::start(Node* target) {
    Action::start(target);
    m_done = false;
}

double InstantAction::advance(double dt) {
    if (!m_done) {
        m_done = true;
        perform();
    }
    return dt;
}

} // namespace eng
