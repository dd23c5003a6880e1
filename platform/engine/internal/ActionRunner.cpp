#include "engine/internal/ActionRunner.h"

#include <algorithm>

#include "engine/Actions.h"

namespace eng {

ActionRunner& ActionRunner::instance() {
    // Never destroyed: nodes and delegates held by other statics call in
    // here from their destructors at exit.
    static ActionRunner* runner = new ActionRunner();
    return *runner;
}

Action* ActionRunner::add(Node* target, const RefPtr<Action>& action) {
    if (!target || !action)
        return nullptr;
    action->start(target);
    m_entries.push_back({target, action, false, m_settling});
    ++target->m_actionCount;
    return action.get();
}

void ActionRunner::drop(Entry& e) {
    if (e.dead)
        return;
    e.dead = true;
    --e.target->m_actionCount;
    if (!e.action->isDone())
        e.action->stop();
}

void ActionRunner::removeAll(Node* target) {
    if (target->m_actionCount == 0)
        return;
    for (auto& e : m_entries)
        if (e.target == target)
            drop(e);
}

void ActionRunner::remove(Node* target, Action* action) {
    for (auto& e : m_entries)
        if (!e.dead && e.target == target && e.action.get() == action) {
            drop(e);
            return;
        }
}

void ActionRunner::removeByTag(Node* target, int tag) {
    for (auto& e : m_entries)
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            drop(e);
            return;
        }
}

Action* ActionRunner::byTag(const Node* target, int tag) const {
    for (auto& e : m_entries)
        if (!e.dead && e.target == target && e.action->getTag() == tag)
            return e.action.get();
    return nullptr;
}

int ActionRunner::count(const Node* target) const {
    return target->m_actionCount;
}

void ActionRunner::step(double dt) {
    m_stepping = true;
    // Actions run during this step start advancing next frame.
    const size_t n = m_entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (m_entries[i].dead)
            continue;
        if (m_entries[i].sitsOut) {
            m_entries[i].sitsOut = false;
            continue;
        }
        advanceEntry(i, dt);
    }
    m_stepping = false;
    // A finished action may hold the last reference to a node (a call-back's
    // capture) whose destructor comes back here: let go of the actions only
    // once the list is whole again.
    std::vector<RefPtr<Action>> finished;
    for (auto& e : m_entries)
        if (e.dead)
            finished.push_back(std::move(e.action));
    std::erase_if(m_entries, [](const Entry& e) { return e.dead; });
}

void ActionRunner::advanceEntry(size_t i, double dt) {
    Node* target = m_entries[i].target;
    if (!target->isRunning() || target->actionsHeld())
        return;
    // The step may remove the node or stop this action; hold both.
    RefPtr<Node> holdTarget(target);
    RefPtr<Action> action = m_entries[i].action;
    action->advance(dt);
    if (!m_entries[i].dead && action->isDone()) {
        m_entries[i].dead = true;
        --target->m_actionCount;
    }
}

void ActionRunner::settle(size_t mark) {
    if (m_stepping || m_settling)
        return;
    m_settling = true;
    const size_t n = m_entries.size();
    for (size_t i = mark; i < n; ++i) {
        if (!m_entries[i].dead && dynamic_cast<TouchCall*>(m_entries[i].action.get()))
            advanceEntry(i, 0);
    }
    m_settling = false;
    // The finished entries go with the frame's step, as in step().
}

void ActionRunner::clear() {
    for (auto& e : m_entries)
        if (!e.dead)
            --e.target->m_actionCount;
    // Emptied before its contents die, for the same reason as in step().
    auto old = std::move(m_entries);
    m_entries.clear();
}

} // namespace eng
