#pragma once
// The game driver: boots the game as the host does, on the headless backend,
// with a temporary data folder and a fixed seed, then lets a test act like a
// player (tap, press, drag at design coordinates, wait in 1/60 s frames) and
// look at what the player would see and hear and what the record holds.
//
//   test::GameDriver game;               // start call with 1136 x 640
//   game.advance(2.0);                   // launch scene hands over
//   game.tap({568, 320});
//   EXPECT_TRUE(game.played("tap.mp3"));
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/RecordingAudio.h"
#include "backend/headless/RecordingHost.h"
#include "backend/photo/LibraryPhotoDecoder.h"
#include "engine/AttemptLog.h"
#include "engine/KeyValueStore.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace test {

class GameDriver {
  public:
    struct Options {
        int width = 1136;
        int height = 640;
        uint64_t seed = 1;
        // Make the start call (false: an empty stage with the design size of
        // the frame, for tests that build their own scene).
        bool boot = true;
        // Keep the data folder of an earlier driver (a second run).
        std::string dataDir = {};
        // A missing resource fails the test.
        bool failOnMissingResource = true;
        // The resource root holding iphonehd/ (empty: the built assets).
        std::string resourceRoot = {};
    };

    GameDriver();
    explicit GameDriver(Options options);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // --- time ---------------------------------------------------------------
    static constexpr double kFrame = 1.0 / 60.0;
    void frames(int n = 1);
    // Whole frames covering the seconds.
    void advance(double seconds);
    // Frames until cond() holds; false if it did not within maxSeconds.
    bool runUntil(const std::function<bool()>& cond, double maxSeconds);
    double now() const;

    // --- fingers (design units, origin bottom left) --------------------------
    void press(eng::Vec2 p, int finger = 0);
    void move(eng::Vec2 p, int finger = 0);
    void release(eng::Vec2 p, int finger = 0);
    void cancel(eng::Vec2 p, int finger = 0);
    // press, one frame, release, one frame.
    void tap(eng::Vec2 p, int finger = 0);
    // press at `from`, `steps` moves (a frame each) to `to`, release.
    void drag(eng::Vec2 from, eng::Vec2 to, int steps = 10, int finger = 0);
    // Taps the centre of a node as it is on screen.
    void tapNode(const eng::Node* node);
    // Queued only: every finger event given before the next frame lands in
    // that one frame, as script commands with no wait between them do.
    void fingerDown(eng::Vec2 p, int finger);
    void fingerMove(eng::Vec2 p, int finger);
    void fingerUp(eng::Vec2 p, int finger);
    // Fingers 0, 1, ... on the points in one frame, all lifted in the next.
    void tapTogether(const std::vector<eng::Vec2>& points);
    // Pressed and lifted within one frame (a touchpad's tap-to-click), then a frame.
    void quickTap(eng::Vec2 p, int finger = 0);
    // While on, each press, move and lift comes with a second finger
    // (finger + kTwinFinger) at the same point in the same frame: a player
    // pressing an answer with two fingers.
    static constexpr int kTwinFinger = 5;
    void setTwinFinger(bool on) { m_twin = on; }

    // --- lifecycle -----------------------------------------------------------
    void background();
    void foreground();
    // The phone's back key, as the desktop program answers it.
    void backKey();
    // The host re-creates its surface: the start call again.
    void restartCall();

    // --- what is on screen ---------------------------------------------------
    eng::Scene* scene() const;
    eng::Size windowSize() const;
    std::vector<eng::Node*> findAll(const std::function<bool(eng::Node*)>& pred) const;
    eng::Node* find(const std::function<bool(eng::Node*)>& pred) const;
    template <class T> T* findType() const {
        return dynamic_cast<T*>(find([](eng::Node* n) { return dynamic_cast<T*>(n) != nullptr; }));
    }
    template <class T> std::vector<T*> findAllOfType() const {
        std::vector<T*> out;
        for (eng::Node* n : findAll([](eng::Node* n) { return dynamic_cast<T*>(n) != nullptr; }))
            out.push_back(dynamic_cast<T*>(n));
        return out;
    }
    eng::Node* findByTag(int tag) const;
    // A text label or bitmap label showing exactly this text.
    eng::Node* findText(const std::string& text) const;
    // The text of a label node ("" for other nodes).
    static std::string textOf(const eng::Node* node);
    // Visible with every ancestor, drawn with some opacity, on the stage.
    static bool isShown(const eng::Node* node);
    // Where the node's centre is on screen.
    static eng::Vec2 screenCentre(const eng::Node* node);
    // Its content rectangle on screen (axis-aligned bounds).
    static eng::Rect screenRect(const eng::Node* node);
    // Renders the current frame offscreen at the frame's pixel size, or into
    // an output of another size (a resized window shows the frame letterboxed).
    bool screenshot(const std::string& pngPath, int widthPx = 0, int heightPx = 0);

    // --- record, sounds, log, host --------------------------------------------
    eng::KeyValueStore& record();
    const std::string& dataDir() const { return m_dataDir; }
    eng::RecordingAudio& audio() { return m_audio; }
    eng::RecordingHost& host() { return m_host; }
    bool played(const std::string& file) const { return m_audio.effectCount(file) > 0; }
    const std::vector<std::string>& logLines() const { return m_log; }
    bool logged(const std::string& fragment) const;
    int countLogged(const std::string& fragment) const;
    void clearLog() { m_log.clear(); }

  private:
    void setUp();
    Options m_options;
    std::string m_dataDir;
    bool m_ownsDataDir = false;
    std::unique_ptr<eng::KeyValueStore> m_store;
    std::unique_ptr<eng::AttemptLog> m_attempts;
    eng::RecordingAudio m_audio;
    eng::RecordingHost m_host;
    backend::LibraryPhotoDecoder m_photos;
    std::vector<std::string> m_log;
    bool m_twin = false;
};

} // namespace test
