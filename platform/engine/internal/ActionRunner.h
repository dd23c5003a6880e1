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
    // Where the actions started from now on begin (see settle).
    size_t mark() const { return m_entries.size(); }
    // Runs the touch call-backs (TouchCall) started since `mark`, with no
    // time passing. What they start in turn waits for the frame's step and
    // first advances in the next frame, as if they had run in this step.
    void settle(size_t mark);
    // Drops everything (tests).
    void clear();
    size_t size() const { return m_entries.size(); }

  private:
    struct Entry {
        Node* target;
        RefPtr<Action> action;
        bool dead = false;
        // Started by a settled call-back: not advanced in this frame's step.
        bool sitsOut = false;
    };
    void drop(Entry& e);
    // Advances entry i by dt unless its node is off the stage or held by a pause.
    void advanceEntry(size_t i, double dt);
    std::vector<Entry> m_entries;
    bool m_stepping = false;
    bool m_settling = false;
};

} // namespace eng
