#pragma once
// Advances every running action once a frame, in the order they were run.
// Entries of nodes that left the stage are kept but not advanced.
#include <vector>

#include "engine/Action.h"
#include "engine/Node.h"

namespace eng {

class ActionRunner {
  public:
    static ActionRunner& instance();

    Action* add(Node* target, const RefPtr<Action>& action);
    void removeAll(Node* target);
    void remove(Node* target, Action* action);
    void removeByTag(Node* target, int tag);
    Action* byTag(const Node* target, int tag) const;
    int count(const Node* target) const;
    void step(double dt);
    // Drops everything (tests).
    void clear();
    size_t size() const { return m_entries.size(); }

  private:
    struct Entry {
        Node* target;
        RefPtr<Action> action;
        bool dead = false;
    };
    void drop(Entry& e);
    std::vector<Entry> m_entries;
    bool m_stepping = false;
};

} // namespace eng
