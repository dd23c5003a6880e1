/*
 * Changes a node's place, size, angle, opacity, colour or visibility over time, and combines such
 * steps into sequences, parallel groups and endless repeats. Timed actions note the target's state
 * in begin() and set an absolute blend in progress(t), so the result depends on t, not on the
 * number of frames. The combining actions drive their children through start, advance and stop. A
 * call-back may stop the action that runs it, so each combiner holds a reference to itself while
 * advancing and tests m_stopped after a child returns.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Node.h"

namespace eng {

namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// Clamping before the cast keeps the value from wrapping round the byte; lround takes the nearest
// step: 255 to 0 at t 0.5 gives 127.5, stored as 128.
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(std::clamp(lerp(a, b, t), 0.0f, 255.0f)));
}
} // namespace

RefPtr<MoveTo> MoveTo::create(double d, Vec2 to) {
    return RefPtr<MoveTo>(new MoveTo(d, to));
}
void MoveTo::begin() {
    m_from = m_target->getPosition();
}
void MoveTo::progress(float t) {
    m_target->setPosition(lerp(m_from.x, m_to.x, t), lerp(m_from.y, m_to.y, t));
}

RefPtr<MoveBy> MoveBy::create(double d, Vec2 delta) {
    return RefPtr<MoveBy>(new MoveBy(d, delta));
}
void MoveBy::begin() {
    m_from = m_target->getPosition();
}
// Adds to the noted start, not to the current position, so rounding does not pile up and any other
// move made meanwhile is overwritten.
void MoveBy::progress(float t) {
    m_target->setPosition(m_from + m_delta * t);
}

RefPtr<ScaleTo> ScaleTo::create(double d, float s) {
    return RefPtr<ScaleTo>(new ScaleTo(d, s, s));
}
RefPtr<ScaleTo> ScaleTo::create(double d, float sx, float sy) {
    return RefPtr<ScaleTo>(new ScaleTo(d, sx, sy));
}
void ScaleTo::begin() {
    m_fromX = m_target->getScaleX();
    m_fromY = m_target->getScaleY();
}
void ScaleTo::progress(float t) {
    m_target->setScaleX(lerp(m_fromX, m_toX, t));
    m_target->setScaleY(lerp(m_fromY, m_toY, t));
}

RefPtr<RotateTo> RotateTo::create(double d, float to) {
    return RefPtr<RotateTo>(new RotateTo(d, to));
}
void RotateTo::begin() {
    m_from = m_target->getRotation();
}
// The angles are blended as plain numbers: 350 to 10 turns back through 180, not on through 360.
void RotateTo::progress(float t) {
    m_target->setRotation(lerp(m_from, m_to, t));
}

RefPtr<FadeTo> FadeTo::create(double d, uint8_t to) {
    return RefPtr<FadeTo>(new FadeTo(d, to));
}
void FadeTo::begin() {
    m_from = m_target->getOpacity();
}
void FadeTo::progress(float t) {
    m_target->setOpacity(lerp8(m_from, m_to, t));
}

RefPtr<TintTo> TintTo::create(double d, Color3 to) {
    return RefPtr<TintTo>(new TintTo(d, to));
}
void TintTo::begin() {
    m_from = m_target->getColor();
}
void TintTo::progress(float t) {
    m_target->setColor(
        Color3(lerp8(m_from.r, m_to.r, t), lerp8(m_from.g, m_to.g, t), lerp8(m_from.b, m_to.b, t)));
}

RefPtr<Blink> Blink::create(double d, int times) {
    return RefPtr<Blink>(new Blink(d, std::max(0, times)));
}
void Blink::begin() {
    m_wasVisible = m_target->isVisible();
}
void Blink::progress(float t) {
    // Must come first: at t 1 the remainder below can fall at the start of a slice, the flipped
    // half, and zero times would divide by zero.
    if (t >= 1.0f || m_times == 0) {
        m_target->setVisible(m_wasVisible);
        return;
    }
    // Each blink is one hidden half and one shown half of its slice.
    float slice = 1.0f / static_cast<float>(m_times);
    // With 2 times a slice is 0.5: t 0.1 is in the flipped half, t 0.3 is past 0.25 and shows the
    // state as found, t 0.6 flips again.
    float within = std::fmod(t, slice);
    m_target->setVisible(within > slice / 2 ? m_wasVisible : !m_wasVisible);
}
void Blink::stop() {
    // A stop in a flipped half would leave the node that way. Once done, the visibility is already
    // back and later changes by others must stand.
    if (m_target && !m_done)
        m_target->setVisible(m_wasVisible);
    TimedAction::stop();
}

RefPtr<Delay> Delay::create(double d) {
    return RefPtr<Delay>(new Delay(d));
}

RefPtr<Show> Show::create() {
    return RefPtr<Show>(new Show());
}
void Show::perform() {
    m_target->setVisible(true);
}
RefPtr<Hide> Hide::create() {
    return RefPtr<Hide>(new Hide());
}
void Hide::perform() {
    m_target->setVisible(false);
}

RefPtr<CallBack> CallBack::create(std::function<void()> fn) {
    RefPtr<CallBack> a(new CallBack());
    a->m_fn = std::move(fn);
    return a;
}
RefPtr<CallBack> CallBack::createWithNode(std::function<void(Node*)> fn) {
    RefPtr<CallBack> a(new CallBack());
    a->m_nodeFn = std::move(fn);
    return a;
}
RefPtr<TouchCall> TouchCall::create(std::function<void()> fn) {
    RefPtr<TouchCall> a(new TouchCall());
    a->m_fn = std::move(fn);
    return a;
}

void CallBack::perform() {
    if (m_fn)
        m_fn();
    else if (m_nodeFn)
        m_nodeFn(m_target);
}

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<Action>> steps) {
    return create(std::vector<RefPtr<Action>>(steps));
}
// Null steps are dropped, so the other methods use steps unchecked. An empty sequence is done at
// once and hands back all of dt.
RefPtr<Sequence> Sequence::create(std::vector<RefPtr<Action>> steps) {
    RefPtr<Sequence> s(new Sequence());
    for (auto& a : steps)
        if (a)
            s->m_steps.push_back(a);
    return s;
}
void Sequence::start(Node* target) {
    Action::start(target);
    m_index = 0;
    if (!m_steps.empty())
        m_steps[0]->start(target);
}
double Sequence::advance(double dt) {
    // Keep ourselves alive: a step's call-back may stop us and drop the last reference.
    RefPtr<Sequence> self(this);
    double left = dt;
    // With steps of 0.2 and 0.5 seconds and dt 0.3, the second step gets the remaining 0.1 in the
    // same frame. Even with nothing left the loop goes on, so an instant step behind gets its
    // turn.
    while (m_index < m_steps.size()) {
        Action* step = m_steps[m_index].get();
        left = step->advance(left);
        // Tested before moving on, or a step that stops the sequence and is itself done would let
        // the next one start.
        if (m_stopped)
            return 0;
        if (!step->isDone())
            return 0;
        // A step starts only when reached, so it can take its starting values from where the
        // earlier ones left the target.
        ++m_index;
        if (m_index < m_steps.size())
            m_steps[m_index]->start(m_target);
    }
    return left;
}
double Sequence::duration() const {
    double d = 0;
    for (auto& a : m_steps) {
        if (a->duration() < 0)
            return -1;
        d += a->duration();
    }
    return d;
}
void Sequence::stop() {
    if (m_index < m_steps.size())
        m_steps[m_index]->stop();
    Action::stop();
}

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<Action>> parts) {
    RefPtr<Spawn> s(new Spawn());
    for (auto& a : parts)
        if (a)
            s->m_parts.push_back(a);
    return s;
}
void Spawn::start(Node* target) {
    Action::start(target);
    for (auto& a : m_parts)
        a->start(target);
}
double Spawn::advance(double dt) {
    RefPtr<Spawn> self(this);
    double left = dt;
    bool any = false;
    for (auto& a : m_parts) {
        if (a->isDone())
            continue;
        // Each running part gets the full dt, and the smallest remainder belongs to the part that
        // ended last: with 0.2 and 0.3 seconds to go and dt 0.5, the group hands back 0.2. A part
        // still running makes it 0.
        double l = a->advance(dt);
        if (m_stopped)
            return 0;
        if (a->isDone())
            left = any ? std::min(left, l) : l;
        else
            left = 0;
        any = true;
    }
    return isDone() ? left : 0;
}
bool Spawn::isDone() const {
    return std::all_of(m_parts.begin(), m_parts.end(), [](auto& a) { return a->isDone(); });
}
double Spawn::duration() const {
    double d = 0;
    for (auto& a : m_parts) {
        if (a->duration() < 0)
            return -1;
        d = std::max(d, a->duration());
    }
    return d;
}
void Spawn::stop() {
    for (auto& a : m_parts)
        if (!a->isDone())
            a->stop();
    Action::stop();
}

RefPtr<RepeatForever> RepeatForever::create(const RefPtr<Action>& inner) {
    RefPtr<RepeatForever> r(new RepeatForever());
    r->m_inner = inner;
    return r;
}
void RepeatForever::start(Node* target) {
    Action::start(target);
    if (m_inner)
        m_inner->start(target);
}
double RepeatForever::advance(double dt) {
    if (!m_inner)
        return 0;
    RefPtr<RepeatForever> self(this);
    double left = dt;
    // A zero-length inner action repeats once per frame, not endlessly.
    for (int guard = 0; guard < 1000; ++guard) {
        // An inner action of 0.2 seconds with dt 0.5 hands back 0.3, then 0.1, and is left 0.1
        // into its third run.
        left = m_inner->advance(left);
        if (m_stopped || !m_inner->isDone())
            return 0;
        m_inner->start(m_target);
        if (m_inner->duration() <= 0 || left <= 0)
            return 0;
    }
    return 0;
}
void RepeatForever::stop() {
    if (m_inner)
        m_inner->stop();
    Action::stop();
}

RefPtr<Action> delayedCall(double delay, std::function<void()> fn) {
    return Sequence::create({Delay::create(delay > 0 ? delay : 0), CallBack::create(std::move(fn))});
}

RefPtr<RemoveSelf> RemoveSelf::create() {
    return RefPtr<RemoveSelf>(new RemoveSelf());
}
void RemoveSelf::perform() {
    // The removal releases this action with its node: keep the node alive
    // until the call returns.
    RefPtr<Node> keep(m_target);
    m_target->removeFromParent(true);
}

RefPtr<PlayEffect> PlayEffect::create(std::string file) {
    RefPtr<PlayEffect> a(new PlayEffect());
    a->m_file = std::move(file);
    return a;
}
// The effect's id is dropped, so it cannot be stopped singly later; the effects switch still
// applies, as the call goes through Audio::device().
void PlayEffect::perform() {
    if (!m_file.empty())
        Audio::device().playEffect(m_file, false);
}

} // namespace eng
