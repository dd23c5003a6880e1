#pragma once
// Per-frame updates and interval call-backs of nodes. Updates run first,
// then interval call-backs, each in the order they were scheduled.
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace eng {

class ScheduleRunner {
  public:
    static ScheduleRunner& instance();

    void addUpdate(Node* target);
    void removeUpdate(Node* target);
    void add(Node* target, const std::string& key, double interval, std::function<void(float)> fn);
    void remove(Node* target, const std::string& key);
    bool has(const Node* target, const std::string& key) const;
    void removeAll(Node* target);
    void step(double dt);
    void clear();

  private:
    struct Timer {
        Node* target;
        std::string key;
        double interval;
        double elapsed = 0;
        std::function<void(float)> fn;
        bool dead = false;
    };
    struct Update {
        Node* target;
        bool dead = false;
    };
    std::vector<Update> m_updates;
    std::vector<Timer> m_timers;
};

} // namespace eng
