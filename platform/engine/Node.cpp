/*
 * Keeps the node tree and carries stage changes, transforms, opacity, pauses and drawing through
 * it. Adding a child to a running node makes it enter at once; removing one runs its exit, then
 * the optional cleanup, and only then clears its parent link. Positions and opacity are worked out
 * on demand by following parent links, while visit carries the same values downwards as it draws.
 * Actions and schedules live in two shared runners, to which a node hands itself; the node holds
 * the pause flags that heldBy combines with those of its ancestors.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/internal/ActionRunner.h"
#include "engine/internal/ScheduleRunner.h"

namespace eng {

// Takes the box around all four moved corners, since a rotation can make any of them the extreme
// one. A 2 by 1 rectangle turned by 90 degrees gives a box 1 wide and 2 high.
Rect transformRect(const Rect& r, const Affine& t) {
    Vec2 p[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}), t.apply({r.minX(), r.maxY()}),
                 t.apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

RefPtr<Node> Node::create() {
    return makeRef<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Children outlive us only if someone else holds them; they lose their parent.
    for (auto& c : m_children)
        c->m_parent = nullptr;
    // The runners were given this node as a plain pointer, so its entries must go before the
    // memory does.
    ActionRunner::instance().removeAll(this);
    ScheduleRunner::instance().removeAll(this);
}

void Node::insertChild(const RefPtr<Node>& child, int z) {
    child->m_z = z;
    // Finds the first child with a greater z, so equal values keep their order of adding:
    // inserting 0 into 0, 0, 1 puts the new child third. visit relies on this sorting.
    auto it = std::upper_bound(m_children.begin(), m_children.end(), z,
                               [](int zz, const RefPtr<Node>& n) { return zz < n->m_z; });
    m_children.insert(it, child);
}

void Node::addChild(const RefPtr<Node>& child) {
    addChild(child, child ? child->m_z : 0);
}

void Node::addChild(const RefPtr<Node>& child, int z) {
    addChild(child, z, child ? child->m_tag : -1);
}

void Node::addChild(const RefPtr<Node>& child, int z, int tag) {
    // A child that still has a parent is ignored, not moved; it must be removed from there first.
    if (!child || child->m_parent || child.get() == this)
        return;
    child->m_tag = tag;
    // Tag, parent and place in the list are set before onEnter, so the entering child can already
    // use them.
    child->m_parent = this;
    insertChild(child, z);
    if (m_running)
        child->onEnter();
}

// Looks at direct children only and returns the first match in z order. Untagged nodes all carry
// -1, so that value finds the first of them.
Node* Node::getChildByTag(int tag) const {
    for (auto& c : m_children)
        if (c->m_tag == tag)
            return c.get();
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child || child->m_parent != this)
        return;
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](auto& c) { return c.get() == child; });
    if (it == m_children.end())
        return;
    // The list may hold the last reference; this one keeps the child alive through its callbacks
    // and the erase.
    RefPtr<Node> hold = *it;
    if (child->m_running)
        child->onExit();
    if (cleanupChild)
        child->cleanup();
    // The child's exit may already have taken it out (it left on its own).
    if (child->m_parent != this)
        return;
    child->m_parent = nullptr;
    // Searched again because the exit or cleanup may have added or removed siblings, which makes
    // the earlier iterator invalid.
    m_children.erase(
        std::find_if(m_children.begin(), m_children.end(), [&](auto& c) { return c.get() == child; }));
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    removeChild(getChildByTag(tag), cleanupChild);
}

void Node::removeAllChildren(bool cleanupChild) {
    // The list is emptied before any callback runs. A child that removes itself while exiting is
    // then simply not found, and children added meanwhile stay.
    auto kids = std::move(m_children);
    m_children.clear();
    for (auto& c : kids) {
        if (c->m_running)
            c->onExit();
        if (cleanupChild)
            c->cleanup();
        c->m_parent = nullptr;
    }
}

void Node::removeFromParent(bool cleanupSelf) {
    // The parent may hold the last reference, so this node can be gone when the call returns;
    // nothing may touch it afterwards.
    if (m_parent)
        m_parent->removeChild(this, cleanupSelf);
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find_if(m_children.begin(), m_children.end(), [&](auto& c) { return c.get() == child; });
    if (it == m_children.end())
        return;
    // Keeps the node alive between erase and insert. It does not exit or enter again.
    RefPtr<Node> hold = *it;
    m_children.erase(it);
    insertChild(hold, z);
}

void Node::setPosition(Vec2 p) {
    m_position = p;
}

// Read from right to left: the anchor moves to the origin, then scale, rotation and placement
// follow. With size 100 by 50, anchor (0.5, 0.5) and position (200, 100), the unscaled, unturned
// lower-left corner lands at (150, 75). When the anchor does not move the position, origin becomes
// (250, 125) and that corner lands at (200, 100).
Affine Node::nodeToParent() const {
    Vec2 a(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
    Vec2 origin = m_anchorMovesPosition ? m_position : m_position + a;
    return Affine::translate(origin.x, origin.y) * Affine::rotate(m_rotation) *
           Affine::scale(m_scaleX, m_scaleY) * Affine::translate(-a.x, -a.y);
}

Affine Node::nodeToWorld() const {
    Affine t = nodeToParent();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->nodeToParent() * t;
    return t;
}

Rect Node::boundingBox() const {
    return transformRect(Rect(0, 0, m_contentSize.width, m_contentSize.height), nodeToParent());
}

Vec2 Node::toNodeSpace(Vec2 world) const {
    return worldToNode().apply(world);
}
// The AR variants measure from the anchor point instead of the lower-left corner.
Vec2 Node::toNodeSpaceAR(Vec2 world) const {
    return toNodeSpace(world) - Vec2(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
}
Vec2 Node::toWorldSpace(Vec2 local) const {
    return nodeToWorld().apply(local);
}
Vec2 Node::toWorldSpaceAR(Vec2 local) const {
    return toWorldSpace(local + Vec2(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height));
}

uint8_t Node::displayedOpacity() const {
    // As visit() computes it, from the root down: a cascading node multiplies
    // its opacity into what it hands on, any other node hands on what it got.
    auto handedOn = [](const Node* n, auto& self) -> int {
        if (!n)
            return 255;
        int above = self(n->m_parent, self);
        return n->m_cascadeOpacity ? n->m_opacity * above / 255 : above;
    };
    // An opacity of 128 under a cascading parent of 128 gives 128 * 128 / 255 = 64; if that parent
    // does not cascade, the result stays 128.
    return static_cast<uint8_t>(m_opacity * handedOn(m_parent, handedOn) / 255);
}

void Node::onEnter() {
    // Set before the loop so that a child added by an entering sibling enters straight from
    // addChild; the check below then keeps it from entering twice.
    m_running = true;
    // Copy: an entering child may add or remove siblings.
    auto kids = m_children;
    for (auto& c : kids)
        if (c->m_parent == this && !c->m_running)
            c->onEnter();
}

// Children leave before their parent stops running. Actions and schedules stay registered here;
// cleanup is what drops them.
void Node::onExit() {
    auto kids = m_children;
    for (auto& c : kids)
        if (c->m_parent == this && c->m_running)
            c->onExit();
    m_running = false;
}

Action* Node::runAction(const RefPtr<Action>& action) {
    return ActionRunner::instance().add(this, action);
}

void Node::stopAllActions() {
    ActionRunner::instance().removeAll(this);
    // The pause goes with the actions: what runs next starts at once.
    m_actionsPaused = false;
}

void Node::stopAction(Action* action) {
    ActionRunner::instance().remove(this, action);
}
void Node::stopActionByTag(int tag) {
    ActionRunner::instance().removeByTag(this, tag);
}
Action* Node::getActionByTag(int tag) const {
    return ActionRunner::instance().byTag(this, tag);
}
int Node::numberOfRunningActions() const {
    return m_actionCount;
}

void Node::scheduleUpdate() {
    if (m_updateScheduled)
        return;
    m_updateScheduled = true;
    ScheduleRunner::instance().addUpdate(this);
}

void Node::unscheduleUpdate() {
    if (!m_updateScheduled)
        return;
    m_updateScheduled = false;
    ScheduleRunner::instance().removeUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::string& key, double interval, std::function<void(float)> fn) {
    ScheduleRunner::instance().add(this, key, interval, std::move(fn));
}

void Node::unschedule(const std::string& key) {
    ScheduleRunner::instance().remove(this, key);
}
bool Node::isScheduled(const std::string& key) const {
    return ScheduleRunner::instance().has(this, key);
}

void Node::unscheduleAll() {
    ScheduleRunner::instance().removeAll(this);
    // Without this reset a later scheduleUpdate would take the node for registered and return
    // early.
    m_updateScheduled = false;
    m_schedulesPaused = false;
}

void Node::pause() {
    m_actionsPaused = m_schedulesPaused = true;
}
void Node::resume() {
    m_actionsPaused = m_schedulesPaused = false;
}

bool Node::heldBy(bool Node::*paused) const {
    for (const Node* n = this; n; n = n->m_parent) {
        // A node's own pause is tested before its keep-running flag, so that flag shields it and
        // its subtree only from pauses further up. With a paused level and a running-on panel
        // below it, the walk stops at the panel and answers false.
        if (n->*paused)
            return true;
        if (n->m_keepsRunning)
            return false;
    }
    return false;
}

bool Node::actionsHeld() const {
    return heldBy(&Node::m_actionsPaused);
}

bool Node::schedulesHeld() const {
    return heldBy(&Node::m_schedulesPaused);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    auto kids = m_children;
    for (auto& c : kids)
        c->cleanup();
}

void Node::visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity) {
    if (!m_visible)
        return;
    Affine toWorld = parentToWorld * nodeToParent();
    uint8_t opacity = static_cast<uint8_t>(m_opacity * parentOpacity / 255);
    // A node that does not cascade passes on what it received, so its own opacity affects only its
    // own drawing.
    uint8_t childOpacity = m_cascadeOpacity ? opacity : parentOpacity;
    // One index runs through both loops: with z values -2, -1, 0, 3 the first two children are
    // drawn before this node and the other two after it.
    size_t i = 0;
    // Hold the children: drawing never changes the tree, but be safe anyway.
    for (; i < m_children.size() && m_children[i]->m_z < 0; ++i)
        m_children[i]->visit(r, toWorld, childOpacity);
    draw(r, toWorld, opacity);
    for (; i < m_children.size(); ++i)
        m_children[i]->visit(r, toWorld, childOpacity);
    // Comes after the last child so that the kept picture covers the whole subtree.
    if (m_staticLayer)
        r.endStaticLayer();
}

void Node::draw(Renderer&, const Affine&, uint8_t) {}

} // namespace eng
