#pragma once
// What every mini-game is built on. A level derives from Level<Itself>,
// names itself in kName and fills in what differs:
//
//   class BlinkLevel : public Level<BlinkLevel> {
//     public:
//       static constexpr const char* kName = "BlinkLevel";   // "Pause BlinkLevel"
//       void newTurn() override;                             // a fresh round
//     protected:
//       void initSceneGraphic() override {
//           addBackground();
//           addLevelFrame("Tap the square when it blinks.");
//           ... build the level's nodes under the layer ...
//       }                                                    // a save resumes after it
//   };
//   eng::SceneManager::instance().replaceScene(BlinkLevel::scene());
//
// The base gives the level its window size and centre, the round (with a
// safe table index), the level frame wired to the five call-backs, the pause
// of the whole layer (every node under it stands still, the frame goes on)
// and the clearing of what its nodes run before every round starts, an
// optional watcher of every touch with the tap marker, and reports to the
// frame that wait until the round really runs.
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/Types.h"

namespace eng {
class Sprite;
}
class DropMenu;

class LevelLayer : public eng::Layer, public eng::TouchDelegate {
  public:
    static constexpr const char* kBackground = "universal_game_background.png";
    // The frame is drawn above everything a level draws.
    static constexpr int kFrameZ = 5;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // --- the level frame's call-backs --------------------------------------------
    // The frame calls newTurn and restartTurn only after what the level's
    // nodes ran has been stopped, the pause lifted and any report still held
    // from the round before dropped.
    virtual void newTurn() = 0;
    // The failed round again; by default a fresh one.
    virtual void restartTurn() { newTurn(); }
    // Log "Pause <kName>" / "Resume <kName>" and pause or resume the layer,
    // and with it every node under it (the frame keeps running).
    virtual void pauseLevel();
    virtual void resumeLevel();
    // The round number changed (also on reopening a save and on a restart of
    // the whole level).
    virtual void changeDiff() {}
    // The frame ended the round (the clock ran out or the round is over):
    // only levels that ask for it with wantTimeIsUp() are told.
    virtual void timeIsUp() {}

    // --- touches ---------------------------------------------------------------------
    // Only while watchTouches() is on.
    bool touchBegan(const eng::Touch& touch) final;

    // The round 1..3 of the frame, or 0 outside a level attempt's rounds.
    static int currentRound();
    // Index into a level's per-round tables: round − 1, held to 0..2.
    static int roundIndex();
    template <class T, size_t N> static const T& perRound(const T (&table)[N]) {
        static_assert(N == 3, "one entry per round");
        return table[roundIndex()];
    }

    const char* name() const { return m_name; }

  protected:
    explicit LevelLayer(const char* name) : m_name(name) {}

    // Build the level's nodes here (called once by init); a saved attempt
    // is resumed right after it.
    virtual void initSceneGraphic() = 0;
    // A level-wide touch, when watchTouches() is on (the first of the
    // fingers that land in one frame); true claims it, so its
    // moves and lift come to touchMoved/touchEnded too (it is never
    // swallowed). The tap marker is shown after it returns.
    virtual bool levelTouchBegan(const eng::Touch&) { return false; }

    // The full-screen background at the centre, optionally fading in.
    eng::Sprite* addBackground(const char* image = kBackground, bool fadeIn = false, int z = 0);
    // The level frame with its instruction text, as a child at kFrameZ. Call
    // it where the level's drawing order needs it.
    DropMenu* addLevelFrame(const std::string& instructionText);
    // Also tell the level when the frame ends its round.
    void wantTimeIsUp();

    // --- watching every touch ---------------------------------------------------------
    // At TouchPriority::kLevelWatcher, never swallowing; markerScale 0 shows no marker.
    void watchTouches(float markerScale = 1.0f, int markerZ = 0);

    // Sound effects preloaded while the level is on stage.
    void useEffects(std::initializer_list<const char*> files);

    // --- reports to the frame -----------------------------------------------------------
    // The frame takes reports only while its round runs (not during the go
    // animation, not under the pause menu): a report made earlier is held and
    // sent in the first frame the round runs. A held report is dropped when
    // the next round starts.
    void reportMistake(float delay);
    void reportComplete(float delay);
    void reportFailed(float delay);

    eng::Size winSize;
    eng::Vec2 screenCenter;

  private:
    void report(std::function<void()> send);
    void sendHeldReport();
    void beforeRound();
    // Stops what every node of the level runs (not the frame's, not a tap
    // marker's fading) and lifts their pauses.
    void clearRound(eng::Node* node);

    const char* m_name;
    DropMenu* m_frame = nullptr;
    std::function<void()> m_held;
    bool m_watching = false;
    std::optional<uint64_t> m_touchedInFrame;
    float m_markerScale = 1.0f;
    int m_markerZ = 0;
    std::vector<std::string> m_effects;
};

// Gives a level its scene() and create().
template <class Derived> class Level : public LevelLayer {
  public:
    static eng::RefPtr<eng::Scene> scene() { return eng::Scene::createWith<Derived>(); }
    static eng::RefPtr<Derived> create() { return eng::makeRef<Derived>(); }

  protected:
    Level() : LevelLayer(Derived::kName) {}
};
