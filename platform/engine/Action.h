#pragma once
// Actions change a node over time. Each frame an action is advanced by the
// frame's time and hands back what it did not need, so a sequence passes the
// remainder on to its next step and timed steps never drift.
#include "engine/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
  public:
    // Starts (or restarts) the action on a target.
    virtual void start(Node* target);
    // Advances by dt seconds; returns the part of dt left over once done.
    virtual double advance(double dt) = 0;
    virtual bool isDone() const = 0;
    // Total length in seconds (0 for instant, negative for never-ending).
    virtual double duration() const = 0;
    // Called when the action is stopped before it is done.
    virtual void stop() { m_stopped = true; }

    Node* target() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool wasStopped() const { return m_stopped; }

  protected:
    Node* m_target = nullptr;
    bool m_stopped = false;

  private:
    int m_tag = -1;
};

// An action with a length; subclasses implement progress(t), t in [0, 1].
class TimedAction : public Action {
  public:
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return m_done; }
    double duration() const override { return m_duration; }

  protected:
    explicit TimedAction(double duration) : m_duration(duration < 0 ? 0 : duration) {}
    virtual void begin() {}
    virtual void progress(float t) = 0;

    double m_duration;
    double m_elapsed = 0;
    bool m_done = false;
};

// An action that happens at once when reached.
class InstantAction : public Action {
  public:
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return m_done; }
    double duration() const override { return 0; }

  protected:
    virtual void perform() = 0;
    bool m_done = false;
};

} // namespace eng
