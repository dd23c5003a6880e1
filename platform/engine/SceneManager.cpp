/*
 * Runs the current scene and turns each call of step into one frame. Requests for a scene change
 * and incoming touches are mostly just queued; step then swaps the scene, hands out the touches,
 * advances actions and schedules, moves a running fade on and draws. During a cross-fade
 * m_outgoing holds the old scene beside m_running, and finishFade is where that overlap ends. One
 * viewport calculation serves both drawing and the touch conversions, so what is seen and what is
 * touched agree. After end, step does nothing until reset.
 */
#include "engine/SceneManager.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"
#include "engine/internal/ActionRunner.h"
#include "engine/internal/ScheduleRunner.h"

namespace eng {

SceneManager& SceneManager::instance() {
    static SceneManager m;
    return m;
}

void SceneManager::setFrameSize(int widthPx, int heightPx) {
    m_frame = Size(static_cast<float>(widthPx), static_cast<float>(heightPx));
    m_hasView = true;
    // Without a design resolution the first frame size becomes the design size. Later resizes
    // leave it alone and change only the scale.
    if (m_design.width == 0)
        m_design = m_frame;
}

void SceneManager::setDesignResolution(float width, float height) {
    m_design = Size(width, height);
}

// The smaller ratio is taken so that the whole design area fits, and the rest is split evenly into
// two bars. A 480x320 design in 1136x640 pixels gives min(2.37, 2) = 2, offsetX = (1136 - 960) / 2
// = 88 and offsetY = 0. With no design size the default Viewport is returned, which also avoids a
// division by zero.
Viewport SceneManager::viewportFor(float w, float h) const {
    Viewport v;
    if (m_design.width <= 0 || m_design.height <= 0)
        return v;
    v.scale = std::min(w / m_design.width, h / m_design.height);
    v.offsetX = (w - m_design.width * v.scale) / 2;
    v.offsetY = (h - m_design.height * v.scale) / 2;
    return v;
}

// Pixels count down from the top and design units up from the bottom, hence h - px.y. In the
// 1136x640 example pixel (568, 160) becomes ((568 - 88) / 2, (640 - 160) / 2) = (240, 240), and
// designToPixels leads back.
Vec2 SceneManager::pixelsToDesign(Vec2 px, float w, float h) const {
    Viewport v = viewportFor(w, h);
    return {(px.x - v.offsetX) / v.scale, (h - px.y - v.offsetY) / v.scale};
}

Vec2 SceneManager::designToPixels(Vec2 d, float w, float h) const {
    Viewport v = viewportFor(w, h);
    return {v.offsetX + d.x * v.scale, h - (v.offsetY + d.y * v.scale)};
}

// The first scene enters at once; when one is already running the request waits for the next step
// like any replacement.
void SceneManager::runScene(const RefPtr<Scene>& scene) {
    if (!scene)
        return;
    if (m_running) {
        replaceScene(scene);
        return;
    }
    m_running = scene;
    m_running->onEnter();
    if (m_onSceneChange)
        m_onSceneChange(m_running.get());
}

// The swap is left to swapPending, so a scene can ask for its own replacement without being left
// in the middle of its code. A later request before the next step overwrites this one, its fade
// included.
void SceneManager::replaceScene(const RefPtr<Scene>& scene) {
    if (!scene)
        return;
    m_pending = scene;
    m_pendingFade = 0;
    m_hasPending = true;
}

// A length of zero or less, or no scene to fade from, ends up as a plain swap.
void SceneManager::replaceSceneWithFade(const RefPtr<Scene>& scene, double seconds) {
    if (!scene)
        return;
    m_pending = scene;
    m_pendingFade = seconds;
    m_hasPending = true;
}

Node* SceneManager::persistentNode() {
    if (!m_persistent) {
        RefPtr<Node> node = Node::create();
        // m_persistent is a plain pointer, so this extra count keeps the node alive once the local
        // RefPtr lets go. reset does not touch the node.
        node->retain();
        m_persistent = node.get();
        m_persistent->onEnter();
    }
    return m_persistent;
}

Scene* SceneManager::runningScene() const {
    return m_hasPending && !m_running ? m_pending.get() : m_running.get();
}

void SceneManager::finishFade() {
    if (!m_outgoing)
        return;
    // The member is emptied before onExit runs, so a nested call finds no fade left to finish.
    RefPtr<Scene> old = std::move(m_outgoing);
    m_outgoing = nullptr;
    if (old != m_running && old->isRunning()) {
        old->onExit();
        old->cleanup();
        m_sceneLeft = true;
    }
    TouchDispatcher::instance().setEnabled(true);
}

void SceneManager::swapPending() {
    if (!m_hasPending)
        return;
    // The request is taken out before any scene callback, so a replaceScene made in onEnter
    // survives for the next step.
    m_hasPending = false;
    RefPtr<Scene> next = std::move(m_pending);
    m_pending = nullptr;
    // A change in mid-fade ends that fade first, so no more than two scenes are ever shown. If the
    // next scene is the one fading out, it leaves here and enters again below.
    finishFade();
    RefPtr<Scene> old = m_running;
    if (old == next)
        return;
    m_running = next;
    // A cross-fade shows both, so the new scene enters while the old one
    // stays until the fade ends; a plain swap lets the old one leave first.
    if (m_pendingFade > 0 && old) {
        m_outgoing = old;
        m_fadeLength = m_pendingFade;
        m_fadeElapsed = 0;
        TouchDispatcher::instance().setEnabled(false);
        if (!next->isRunning())
            next->onEnter();
    } else {
        if (old && old->isRunning()) {
            old->onExit();
            old->cleanup();
            m_sceneLeft = true;
        }
        if (!next->isRunning())
            next->onEnter();
    }
    logVerbose("Scene changed");
    if (m_onSceneChange)
        m_onSceneChange(m_running.get());
}

void SceneManager::queueTouchBegan(int id, Vec2 p) {
    m_queue.push_back({Phase::Began, id, p});
}
void SceneManager::queueTouchMoved(int id, Vec2 p) {
    m_queue.push_back({Phase::Moved, id, p});
}
void SceneManager::queueTouchEnded(int id, Vec2 p) {
    m_queue.push_back({Phase::Ended, id, p});
}
void SceneManager::queueTouchCancelled(int id, Vec2 p) {
    m_queue.push_back({Phase::Cancelled, id, p});
}

void SceneManager::dispatchTouches() {
    // Taking the queue away first means that touches queued by a handler wait for the next step
    // instead of growing the list being walked.
    auto queue = std::move(m_queue);
    m_queue.clear();
    auto& actions = ActionRunner::instance();
    for (auto& q : queue) {
        // Each event's widget answers run before the next event is handed
        // out: a widget judges a touch when it is taken.
        const size_t mark = actions.mark();
        dispatchOne(q);
        actions.settle(mark);
    }
}

void SceneManager::dispatchOne(const QueuedTouch& q) {
    auto& d = TouchDispatcher::instance();
    auto it = std::find_if(m_active.begin(), m_active.end(), [&](const Touch& t) { return t.id == q.id; });
    if (q.phase == Phase::Began) {
        // The finger's end was lost: its claimers must not take the new touch for the old one.
        if (it != m_active.end()) {
            Touch old = *it;
            m_active.erase(it);
            d.cancelled(old);
        }
        Touch t{q.id, q.p, q.p, q.p};
        m_active.push_back(t);
        d.began(t);
        return;
    }
    // A move or end whose touch is not in m_active, for instance after reset, is dropped.
    if (it == m_active.end())
        return;
    // The dispatcher gets a copy, and m_active is updated before it is called: a handler that
    // calls reset clears the list and would invalidate the iterator.
    Touch t = *it;
    t.previous = t.location;
    t.location = q.p;
    if (q.phase == Phase::Moved) {
        *it = t;
        d.moved(t);
    } else {
        m_active.erase(it);
        if (q.phase == Phase::Ended)
            d.ended(t);
        else
            d.cancelled(t);
    }
}

void SceneManager::step(double dt) {
    if (m_ended)
        return;
    // While not animating, waiting touches are thrown away, so none arrive late on resuming; time,
    // fades and drawing stand still.
    if (!m_animating) {
        m_queue.clear();
        return;
    }
    swapPending();
    dispatchTouches();
    ActionRunner::instance().step(dt);
    ScheduleRunner::instance().step(dt);
    if (m_outgoing) {
        m_fadeElapsed += dt;
        // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1, and a
        // one-second fade would otherwise need an eleventh.
        if (m_fadeElapsed >= m_fadeLength - 1e-6)
            finishFade();
    }
    if (m_sceneLeft)
        releaseIdleResources();
    m_time += dt;
    ++m_frames;
    draw();
}

// Textures upload to the renderer's device, so both change together, and null withdraws both.
// Without a renderer step still advances the game but draws nothing.
void SceneManager::setRenderer(Renderer* renderer) {
    m_renderer = renderer;
    Texture::setUploadDevice(renderer ? &renderer->device() : nullptr);
}

void SceneManager::draw() {
    if (!m_renderer)
        return;
    Renderer& r = *m_renderer;
    RenderDevice& dev = r.device();
    float w = static_cast<float>(dev.width()), h = static_cast<float>(dev.height());
    Viewport v = viewportFor(w, h);
    // Design (bottom-left origin) → device pixels (top-left origin).
    r.setViewTransform(Affine{v.scale, 0, 0, -v.scale, v.offsetX, h - v.offsetY});
    r.beginFrame(m_clear);
    // Below half a pixel coverOutside would round the bars to no width, so they are not asked for.
    const bool letterboxed = v.offsetX >= 0.5f || v.offsetY >= 0.5f;
    Affine identity;
    if (m_outgoing) {
        // The two opacities are complementary: a quarter of the way through, the old scene is
        // drawn at 191 and the new one at 63, on top.
        float t = m_fadeLength > 0 ? static_cast<float>(std::min(1.0, m_fadeElapsed / m_fadeLength)) : 1.0f;
        m_outgoing->visit(r, identity, static_cast<uint8_t>(255 * (1 - t)));
        if (m_running)
            m_running->visit(r, identity, static_cast<uint8_t>(255 * t));
    } else if (m_running) {
        m_running->visit(r, identity, 255);
    }
    // Nothing shows outside the design area: the letterbox bars are painted
    // over in the clear colour. (Cutting every quad to the area instead made
    // the software renderer fill scaled pictures as triangles, wrongly.)
    if (letterboxed)
        r.coverOutside(Rect(0, 0, m_design.width, m_design.height), m_clear);
    r.endFrame();
}

void SceneManager::releaseIdleResources() {
    m_sceneLeft = false;
    // The scene that left has let go of its pictures by now (unless it is
    // kept, like the main menu); the frames first, as they hold the textures.
    SpriteFrameCache::instance().releaseUnused();
    TextureCache::instance().releaseUnused();
}

void SceneManager::end() {
    if (m_ended)
        return;
    m_ended = true;
    // A scene still fading out has to leave too, before the running one does. m_running itself is
    // kept until reset.
    finishFade();
    if (m_running && m_running->isRunning()) {
        m_running->onExit();
        m_running->cleanup();
    }
}

// Scenes leave while the runners and the dispatcher still hold their entries; these are cleared
// afterwards, along with whatever onExit added. A pending scene is dropped without having entered.
void SceneManager::reset() {
    m_hasPending = false;
    m_pending = nullptr;
    if (m_outgoing && m_outgoing->isRunning())
        m_outgoing->onExit();
    m_outgoing = nullptr;
    if (m_running && m_running->isRunning())
        m_running->onExit();
    if (m_running)
        m_running->cleanup();
    m_running = nullptr;
    m_queue.clear();
    m_active.clear();
    ActionRunner::instance().clear();
    ScheduleRunner::instance().clear();
    TouchDispatcher::instance().removeAll();
    TouchDispatcher::instance().setEnabled(true);
    m_animating = true;
    m_ended = false;
    m_time = 0;
    m_frames = 0;
    m_sceneLeft = false;
    m_hasView = false;
    m_frame = Size(0, 0);
    m_design = Size(0, 0);
    m_depthTest = false;
    m_frameInterval = 1.0 / 60.0;
    setRenderer(nullptr);
    m_onSceneChange = nullptr;
}

} // namespace eng
