#pragma once
// The concrete actions. Create them with their static create() and hand them
// to Node::runAction.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Types.h"

namespace eng {

class MoveTo : public TimedAction {
  public:
    static RefPtr<MoveTo> create(double duration, Vec2 to);

  protected:
    MoveTo(double d, Vec2 to) : TimedAction(d), m_to(to) {}
    void begin() override;
    void progress(float t) override;
    Vec2 m_from, m_to;
};

class MoveBy : public TimedAction {
  public:
    static RefPtr<MoveBy> create(double duration, Vec2 delta);

  protected:
    MoveBy(double d, Vec2 delta) : TimedAction(d), m_delta(delta) {}
    void begin() override;
    void progress(float t) override;
    Vec2 m_from, m_delta;
};

class ScaleTo : public TimedAction {
  public:
    static RefPtr<ScaleTo> create(double duration, float scale);
    static RefPtr<ScaleTo> create(double duration, float sx, float sy);

  protected:
    ScaleTo(double d, float sx, float sy) : TimedAction(d), m_toX(sx), m_toY(sy) {}
    void begin() override;
    void progress(float t) override;
    float m_fromX = 1, m_fromY = 1, m_toX, m_toY;
};

// Turns straight from the current angle to the given one.
class RotateTo : public TimedAction {
  public:
    static RefPtr<RotateTo> create(double duration, float degrees);

  protected:
    RotateTo(double d, float to) : TimedAction(d), m_to(to) {}
    void begin() override;
    void progress(float t) override;
    float m_from = 0, m_to;
};

// Fades from the current opacity to a target one.
class FadeTo : public TimedAction {
  public:
    static RefPtr<FadeTo> create(double duration, uint8_t opacity);

  protected:
    FadeTo(double d, uint8_t to) : TimedAction(d), m_to(to) {}
    void begin() override;
    void progress(float t) override;
    uint8_t m_from = 0, m_to;
};

struct FadeIn {
    static RefPtr<FadeTo> create(double duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
    static RefPtr<FadeTo> create(double duration) { return FadeTo::create(duration, 0); }
};

class TintTo : public TimedAction {
  public:
    static RefPtr<TintTo> create(double duration, Color3 to);

  protected:
    TintTo(double d, Color3 to) : TimedAction(d), m_to(to) {}
    void begin() override;
    void progress(float t) override;
    Color3 m_from, m_to;
};

// Toggles visibility `times` times over the duration; restores the
// visibility it found when done or stopped.
class Blink : public TimedAction {
  public:
    static RefPtr<Blink> create(double duration, int times);
    void stop() override;

  protected:
    Blink(double d, int times) : TimedAction(d), m_times(times) {}
    void begin() override;
    void progress(float t) override;
    int m_times;
    bool m_wasVisible = true;
};

class Delay : public TimedAction {
  public:
    static RefPtr<Delay> create(double duration);

  protected:
    explicit Delay(double d) : TimedAction(d) {}
    void progress(float) override {}
};

class Show : public InstantAction {
  public:
    static RefPtr<Show> create();

  protected:
    void perform() override;
};

class Hide : public InstantAction {
  public:
    static RefPtr<Hide> create();

  protected:
    void perform() override;
};

// Calls a function when reached; the node-argument form receives the target.
class CallBack : public InstantAction {
  public:
    static RefPtr<CallBack> create(std::function<void()> fn);
    static RefPtr<CallBack> createWithNode(std::function<void(Node*)> fn);

  protected:
    void perform() override;
    std::function<void()> m_fn;
    std::function<void(Node*)> m_nodeFn;
};

// The answer of a widget to a touch. It is still a call-back run on a later
// step (stopping the widget's actions cancels it, pausing it holds it), but
// that step comes as soon as the touch event has been handed out, before the
// next touch of the same frame: so a widget that locks itself on a press has
// locked before the second finger is asked, and a press and a lift in one
// frame are answered one after the other.
class TouchCall : public CallBack {
  public:
    static RefPtr<TouchCall> create(std::function<void()> fn);
};

class Sequence : public Action {
  public:
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> steps);
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> steps);
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return m_index >= m_steps.size(); }
    double duration() const override;
    void stop() override;

  protected:
    std::vector<RefPtr<Action>> m_steps;
    size_t m_index = 0;
};

// Runs its actions side by side; done when the longest is.
class Spawn : public Action {
  public:
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<Action>> parts);
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override;
    double duration() const override;
    void stop() override;

  protected:
    std::vector<RefPtr<Action>> m_parts;
};

class RepeatForever : public Action {
  public:
    static RefPtr<RepeatForever> create(const RefPtr<Action>& inner);
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return false; }
    double duration() const override { return -1; }
    void stop() override;

  protected:
    RefPtr<Action> m_inner;
};

// --- shorthands the game writes again and again ------------------------------

// Waits, then calls: Sequence{Delay, CallBack}. Stopping the node's actions
// cancels the call; pausing the node holds it.
RefPtr<Action> delayedCall(double delay, std::function<void()> fn);

// Takes its target off its parent (with clean-up) when reached.
class RemoveSelf : public InstantAction {
  public:
    static RefPtr<RemoveSelf> create();

  protected:
    void perform() override;
};

// Plays a sound effect once when reached.
class PlayEffect : public InstantAction {
  public:
    static RefPtr<PlayEffect> create(std::string file);

  protected:
    void perform() override;
    std::string m_file;
};

} // namespace eng
