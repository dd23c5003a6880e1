#include "engine/TouchDispatcher.h"

#include <algorithm>

namespace eng {

TouchDelegate::~TouchDelegate() {
    TouchDispatcher::instance().remove(this);
}

TouchDispatcher& TouchDispatcher::instance() {
    // Never destroyed: nodes and delegates held by other statics call in
    // here from their destructors at exit.
    static TouchDispatcher* d = new TouchDispatcher();
    return *d;
}

void TouchDispatcher::add(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate || contains(delegate))
        return;
    Handler h{delegate, priority, swallows, m_nextOrder++, false, {}};
    // Keep sorted; a new handler goes after those of equal priority.
    auto it =
        std::upper_bound(m_handlers.begin(), m_handlers.end(), h, [](const Handler& a, const Handler& b) {
            return a.priority < b.priority || (a.priority == b.priority && a.order < b.order);
        });
    m_handlers.insert(it, std::move(h));
}

void TouchDispatcher::remove(TouchDelegate* delegate) {
    for (auto& h : m_handlers)
        if (h.delegate == delegate && !h.dead) {
            h.dead = true;
            h.claimed.clear();
        }
    compact();
}

bool TouchDispatcher::contains(const TouchDelegate* delegate) const {
    return std::any_of(m_handlers.begin(), m_handlers.end(),
                       [&](const Handler& h) { return h.delegate == delegate && !h.dead; });
}

void TouchDispatcher::removeAll() {
    for (auto& h : m_handlers)
        h.dead = true;
    compact();
}

size_t TouchDispatcher::size() const {
    return static_cast<size_t>(
        std::count_if(m_handlers.begin(), m_handlers.end(), [](auto& h) { return !h.dead; }));
}

void TouchDispatcher::compact() {
    if (m_dispatching == 0)
        std::erase_if(m_handlers, [](const Handler& h) { return h.dead; });
}

// While a touch is handed out, handlers are only ever inserted, never erased,
// so each one sits at or after where the previous one was found: searching on
// from there keeps a whole dispatch linear.
size_t TouchDispatcher::find(long order, size_t from) const {
    while (from < m_handlers.size() && m_handlers[from].order != order)
        ++from;
    return from;
}

void TouchDispatcher::began(const Touch& t) {
    if (!m_enabled)
        return;
    ++m_dispatching;
    // Only handlers present when the event arrived hear it, in their order.
    std::vector<long> orders;
    orders.reserve(m_handlers.size());
    for (auto& h : m_handlers)
        if (!h.dead)
            orders.push_back(h.order);
    size_t at = 0;
    for (long order : orders) {
        at = find(order, at);
        if (at == m_handlers.size() || m_handlers[at].dead)
            continue;
        TouchDelegate* d = m_handlers[at].delegate;
        bool swallows = m_handlers[at].swallows;
        if (d->touchBegan(t)) {
            at = find(order, at);
            if (at < m_handlers.size() && !m_handlers[at].dead)
                m_handlers[at].claimed.insert(t.id);
            if (swallows)
                break;
        }
    }
    --m_dispatching;
    compact();
}

void TouchDispatcher::follow(const Touch& t, Phase phase) {
    ++m_dispatching;
    std::vector<long> orders;
    for (auto& h : m_handlers)
        if (!h.dead && h.claimed.count(t.id))
            orders.push_back(h.order);
    size_t at = 0;
    for (long order : orders) {
        at = find(order, at);
        if (at == m_handlers.size())
            continue;
        Handler& h = m_handlers[at];
        if (h.dead || !h.claimed.count(t.id))
            continue;
        TouchDelegate* d = h.delegate;
        if (phase != Phase::Moved)
            h.claimed.erase(t.id);
        switch (phase) {
        case Phase::Moved:
            d->touchMoved(t);
            break;
        case Phase::Ended:
            d->touchEnded(t);
            break;
        case Phase::Cancelled:
            d->touchCancelled(t);
            break;
        }
    }
    --m_dispatching;
    compact();
}

void TouchDispatcher::moved(const Touch& t) {
    if (m_enabled)
        follow(t, Phase::Moved);
}
void TouchDispatcher::ended(const Touch& t) {
    follow(t, Phase::Ended);
}
void TouchDispatcher::cancelled(const Touch& t) {
    follow(t, Phase::Cancelled);
}

} // namespace eng
