#pragma once
// The scene tree. A node owns its children; it has a transform (position,
// anchor, scale, rotation), visibility, opacity and colour, runs actions and
// schedules, and enters and leaves the stage with its scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {

class Action;
class Renderer;

class Node : public Ref {
  public:
    static RefPtr<Node> create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- tree -------------------------------------------------------------
    // Children are kept sorted by z-order; equal z keeps the order of adding.
    void addChild(const RefPtr<Node>& child);
    void addChild(const RefPtr<Node>& child, int z);
    void addChild(const RefPtr<Node>& child, int z, int tag);
    Node* parent() const { return m_parent; }
    const std::vector<RefPtr<Node>>& children() const { return m_children; }
    Node* getChildByTag(int tag) const;
    // cleanup: stop the child's (and its subtree's) actions and schedules.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int z);
    int zOrder() const { return m_z; }
    int getTag() const { return m_tag; }
    virtual void setTag(int tag) { m_tag = tag; }

    // --- geometry ---------------------------------------------------------
    Vec2 getPosition() const { return m_position; }
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getAnchorPoint() const { return m_anchor; }
    void setAnchorPoint(Vec2 a) { m_anchor = a; }
    // Layers and scenes are placed by their lower-left corner but scale and
    // turn about their anchor.
    void setAnchorMovesPosition(bool moves) { m_anchorMovesPosition = moves; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    float getScale() const { return m_scaleX; }
    void setScale(float s) { m_scaleX = m_scaleY = s; }
    void setScaleX(float s) { m_scaleX = s; }
    void setScaleY(float s) { m_scaleY = s; }
    float getRotation() const { return m_rotation; }
    void setRotation(float degrees) { m_rotation = degrees; }
    Size getContentSize() const { return m_contentSize; }
    virtual void setContentSize(Size s) { m_contentSize = s; }

    // The content rectangle in the parent's space.
    Rect boundingBox() const;
    Affine nodeToParent() const;
    Affine nodeToWorld() const;
    Affine worldToNode() const { return nodeToWorld().inverse(); }
    Vec2 toNodeSpace(Vec2 world) const;
    Vec2 toNodeSpaceAR(Vec2 world) const;
    Vec2 toWorldSpace(Vec2 local) const;
    Vec2 toWorldSpaceAR(Vec2 local) const;

    // --- look -------------------------------------------------------------
    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool v) { m_visible = v; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t o) { m_opacity = o; }
    Color3 getColor() const { return m_color; }
    virtual void setColor(Color3 c) { m_color = c; }
    BlendFunc getBlendFunc() const { return m_blend; }
    void setBlendFunc(BlendFunc b) { m_blend = b; }
    // When on, children are drawn with this node's opacity multiplied in.
    void setCascadeOpacity(bool on) { m_cascadeOpacity = on; }
    bool cascadesOpacity() const { return m_cascadeOpacity; }
    // Opacity as drawn: own opacity times cascading ancestors'.
    uint8_t displayedOpacity() const;
    // A layer that seldom changes (a menu's wall): the frame drawn up to its
    // end is kept and put back while nothing in it changed (Renderer).
    void setStaticLayer(bool on) { m_staticLayer = on; }
    bool isStaticLayer() const { return m_staticLayer; }

    // --- stage ------------------------------------------------------------
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }

    // --- actions ----------------------------------------------------------
    Action* runAction(const RefPtr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int numberOfRunningActions() const;

    // --- schedules --------------------------------------------------------
    // update(dt) every frame while scheduled.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // fn(dt) every `interval` seconds (0: every frame), keyed by name;
    // scheduling an existing key replaces its interval and function. The
    // interval is a double so that steps like 0.1 s add up to whole frames.
    void schedule(const std::string& key, double interval, std::function<void(float)> fn);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAll();

    // Suspends the actions and schedules of this node and of everything
    // under it, except below a node that keeps running (and that node's own
    // pause still holds it). Stopping a node's actions lifts its own pause
    // of them, not an ancestor's.
    void pause();
    void resume();
    bool isPaused() const { return m_actionsPaused || m_schedulesPaused; }
    // Not held by the pause of an ancestor (the level frame over a paused level).
    void setKeepsRunning(bool on) { m_keepsRunning = on; }
    bool keepsRunning() const { return m_keepsRunning; }
    // Whether this node's actions or schedules stand still now, by its own
    // pause or an ancestor's.
    bool actionsHeld() const;
    bool schedulesHeld() const;

    // Stops actions and schedules of this node and its whole subtree.
    void cleanup();

    // --- drawing ----------------------------------------------------------
    // Draws this node and its children (negative z below, the rest above).
    virtual void visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity);
    virtual void draw(Renderer& r, const Affine& toWorld, uint8_t opacity);

    // Free-form data for game code (never used by the engine).
    int userValue = 0;

  private:
    friend class ActionRunner;
    friend class ScheduleRunner;
    void insertChild(const RefPtr<Node>& child, int z);

    Node* m_parent = nullptr;
    std::vector<RefPtr<Node>> m_children;
    int m_z = 0;
    int m_tag = -1;
    Vec2 m_position;
    Vec2 m_anchor;
    bool m_anchorMovesPosition = true;
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    Size m_contentSize;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3 m_color;
    BlendFunc m_blend;
    bool m_cascadeOpacity = false;
    bool m_staticLayer = false;
    bool m_running = false;
    // Paused by this node or by an ancestor below the nearest that keeps running.
    bool heldBy(bool Node::*paused) const;
    bool m_actionsPaused = false;
    bool m_schedulesPaused = false;
    int m_actionCount = 0;
    int m_scheduleCount = 0;
    bool m_updateScheduled = false;
    bool m_keepsRunning = false;
};

} // namespace eng
