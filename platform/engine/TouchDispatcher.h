#pragma once
// Hands touches to delegates: lower priority first (equal priority in the
// order added); a claiming, swallowing delegate keeps a began from the rest.
// Delegates may be added or removed while a touch is being handed out: an
// added one first hears the next event, a removed one hears nothing more.
#include <set>
#include <vector>

#include "engine/Touch.h"

namespace eng {

class TouchDispatcher {
  public:
    static TouchDispatcher& instance();

    void add(TouchDelegate* delegate, int priority, bool swallows);
    void remove(TouchDelegate* delegate);
    bool contains(const TouchDelegate* delegate) const;
    void removeAll();
    // While disabled (a scene cross-fade) touches are dropped.
    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }

    void began(const Touch& t);
    void moved(const Touch& t);
    void ended(const Touch& t);
    void cancelled(const Touch& t);

    size_t size() const;

  private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        long order;
        bool dead = false;
        std::set<int> claimed;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void follow(const Touch& t, Phase phase);
    // Index of the handler with this order, searching from `from`; size() if none.
    size_t find(long order, size_t from) const;
    void compact();

    std::vector<Handler> m_handlers;
    long m_nextOrder = 0;
    int m_dispatching = 0;
    bool m_enabled = true;
};

} // namespace eng
