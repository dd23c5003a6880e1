#include "engine/internal/ScheduleRunner.h"

#include <algorithm>

namespace eng {

namespace {
constexpr double kEpsilon = 1e-6;
// A long stall fires an interval call-back at most this often in one frame.
constexpr int kMaxFiresPerFrame = 4;
} // namespace

ScheduleRunner& ScheduleRunner::instance() {
    // Never destroyed: nodes and delegates held by other statics call in
    // here from their destructors at exit.
    static ScheduleRunner* runner = new ScheduleRunner();
    return *runner;
}

void ScheduleRunner::addUpdate(Node* target) {
    for (auto& u : m_updates)
        if (!u.dead && u.target == target)
            return;
    m_updates.push_back({target});
    ++target->m_scheduleCount;
}

void ScheduleRunner::removeUpdate(Node* target) {
    for (auto& u : m_updates)
        if (!u.dead && u.target == target) {
            u.dead = true;
            --target->m_scheduleCount;
        }
}

void ScheduleRunner::add(Node* target, const std::string& key, double interval,
                         std::function<void(float)> fn) {
    for (auto& t : m_timers)
        if (!t.dead && t.target == target && t.key == key) {
            t.interval = std::max(0.0, interval);
            t.fn = std::move(fn);
            return;
        }
    m_timers.push_back({target, key, std::max(0.0, interval), 0, std::move(fn)});
    ++target->m_scheduleCount;
}

void ScheduleRunner::remove(Node* target, const std::string& key) {
    for (auto& t : m_timers)
        if (!t.dead && t.target == target && t.key == key) {
            t.dead = true;
            --target->m_scheduleCount;
        }
}

bool ScheduleRunner::has(const Node* target, const std::string& key) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return !t.dead && t.target == target && t.key == key; });
}

void ScheduleRunner::removeAll(Node* target) {
    if (target->m_scheduleCount == 0)
        return;
    removeUpdate(target);
    for (auto& t : m_timers)
        if (!t.dead && t.target == target) {
            t.dead = true;
            --target->m_scheduleCount;
        }
}

void ScheduleRunner::step(double dt) {
    const size_t nu = m_updates.size();
    for (size_t i = 0; i < nu; ++i) {
        if (m_updates[i].dead)
            continue;
        Node* n = m_updates[i].target;
        if (!n->isRunning() || n->schedulesHeld())
            continue;
        RefPtr<Node> hold(n);
        n->update(static_cast<float>(dt));
    }
    const size_t nt = m_timers.size();
    for (size_t i = 0; i < nt; ++i) {
        if (m_timers[i].dead)
            continue;
        Node* n = m_timers[i].target;
        if (!n->isRunning() || n->schedulesHeld())
            continue;
        RefPtr<Node> hold(n);
        if (m_timers[i].interval <= 0) {
            auto fn = m_timers[i].fn;
            fn(static_cast<float>(dt));
            continue;
        }
        m_timers[i].elapsed += dt;
        for (int fired = 0; fired < kMaxFiresPerFrame; ++fired) {
            // Index, not reference: the call-back may schedule more and grow the vector.
            if (m_timers[i].dead || m_timers[i].elapsed < m_timers[i].interval - kEpsilon)
                break;
            m_timers[i].elapsed -= m_timers[i].interval;
            auto fn = m_timers[i].fn;
            fn(static_cast<float>(m_timers[i].interval));
        }
        if (!m_timers[i].dead && m_timers[i].elapsed > m_timers[i].interval)
            m_timers[i].elapsed = 0;
    }
    std::erase_if(m_updates, [](const Update& u) { return u.dead; });
    // A call-back may hold the last reference to a node whose destructor
    // comes back here: destroy the functions once the list is whole again.
    std::vector<std::function<void(float)>> finished;
    for (auto& t : m_timers)
        if (t.dead)
            finished.push_back(std::move(t.fn));
    std::erase_if(m_timers, [](const Timer& t) { return t.dead; });
}

void ScheduleRunner::clear() {
    for (auto& u : m_updates)
        if (!u.dead)
            --u.target->m_scheduleCount;
    for (auto& t : m_timers)
        if (!t.dead)
            --t.target->m_scheduleCount;
    m_updates.clear();
    // Emptied before its contents die, for the same reason as in step().
    auto old = std::move(m_timers);
    m_timers.clear();
}

} // namespace eng
