#pragma once
// Runs the scenes: one step(dt) a frame handles queued touches, then actions,
// updates and interval call-backs, then drawing. Owns the view geometry (the
// frame in pixels, the design resolution under the show-all policy).
#include <functional>
#include <memory>
#include <vector>

#include "engine/Scene.h"
#include "engine/Touch.h"

namespace eng {

class Renderer;

struct Viewport {
    float scale = 1;   // output pixels per design unit
    float offsetX = 0; // letterbox, in pixels
    float offsetY = 0;
};

class SceneManager {
  public:
    static SceneManager& instance();

    // --- view -----------------------------------------------------------------
    void setFrameSize(int widthPx, int heightPx);
    bool hasView() const { return m_hasView; }
    Size frameSize() const { return m_frame; }
    // Show-all: the whole design area visible, aspect kept, bars around it.
    void setDesignResolution(float width, float height);
    Size designResolution() const { return m_design; }
    // The window in design units.
    Size windowSize() const { return m_design; }
    Viewport viewport() const { return viewportFor(m_frame.width, m_frame.height); }
    // The show-all fit of the design area into an output of this many pixels.
    Viewport viewportFor(float widthPx, float heightPx) const;
    // Frame pixels (top-left origin) ↔ design units (bottom-left origin).
    Vec2 frameToDesign(Vec2 px) const { return pixelsToDesign(px, m_frame.width, m_frame.height); }
    Vec2 designToFrame(Vec2 design) const { return designToPixels(design, m_frame.width, m_frame.height); }
    Vec2 pixelsToDesign(Vec2 px, float widthPx, float heightPx) const;
    Vec2 designToPixels(Vec2 design, float widthPx, float heightPx) const;

    void setDepthTest(bool on) { m_depthTest = on; }
    bool depthTest() const { return m_depthTest; }
    void setFrameInterval(double seconds) { m_frameInterval = seconds; }
    double frameInterval() const { return m_frameInterval; }

    // --- scenes ---------------------------------------------------------------
    void runScene(const RefPtr<Scene>& scene);
    // The swap happens at the start of the next frame.
    void replaceScene(const RefPtr<Scene>& scene);
    // Both scenes run and are drawn until the fade ends; then the old one
    // leaves the stage. Touches are not handed out meanwhile.
    void replaceSceneWithFade(const RefPtr<Scene>& scene, double seconds);
    // The scene being shown (the incoming one during a cross-fade).
    Scene* runningScene() const;
    bool inTransition() const { return m_outgoing != nullptr; }
    // A node that stays on stage whatever scene runs, never drawn: its
    // actions and schedules advance every frame the animation runs. For what
    // must go on across scene changes (a music fade).
    Node* persistentNode();
    // Called after every scene change (verbose logging, tests).
    void setSceneChangeListener(std::function<void(Scene*)> fn) { m_onSceneChange = std::move(fn); }

    // --- time -----------------------------------------------------------------
    void step(double dt);
    // Stopped: no action advances, no schedule fires, nothing is drawn.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Virtual time: the sum of the steps that ran while animating.
    double time() const { return m_time; }
    uint64_t frames() const { return m_frames; }

    // Ends the game: scenes leave the stage; the host's loop stops.
    void end();
    bool hasEnded() const { return m_ended; }

    // --- touches (design units) -------------------------------------------------
    void queueTouchBegan(int id, Vec2 p);
    void queueTouchMoved(int id, Vec2 p);
    void queueTouchEnded(int id, Vec2 p);
    void queueTouchCancelled(int id, Vec2 p);

    // --- drawing --------------------------------------------------------------
    // Its device also takes new textures at once (see Texture::setUploadDevice).
    void setRenderer(Renderer* renderer);
    Renderer* renderer() const { return m_renderer; }
    void setClearColor(Color4 c) { m_clear = c; }
    // Draws the current frame now (screenshots).
    void draw();

    // Tears everything down: scenes, actions, schedules, touch delegates (tests).
    void reset();

  private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct QueuedTouch {
        Phase phase;
        int id;
        Vec2 p;
    };
    void swapPending();
    void finishFade();
    void dispatchTouches();
    void dispatchOne(const QueuedTouch& q);
    // After a scene has left the stage: the pictures nothing holds any more go.
    void releaseIdleResources();

    bool m_hasView = false;
    Size m_frame{0, 0};
    Size m_design{0, 0};
    bool m_depthTest = false;
    double m_frameInterval = 1.0 / 60.0;

    RefPtr<Scene> m_running;
    RefPtr<Scene> m_pending;
    double m_pendingFade = 0;
    bool m_hasPending = false;
    RefPtr<Scene> m_outgoing;
    // Held by a plain pointer with its own reference: never torn down at exit.
    Node* m_persistent = nullptr;
    double m_fadeLength = 0;
    double m_fadeElapsed = 0;
    std::function<void(Scene*)> m_onSceneChange;
    bool m_sceneLeft = false;

    bool m_animating = true;
    bool m_ended = false;
    double m_time = 0;
    uint64_t m_frames = 0;

    std::vector<QueuedTouch> m_queue;
    std::vector<Touch> m_active;

    Renderer* m_renderer = nullptr;
    Color4 m_clear{0, 0, 0, 255};
};

} // namespace eng
