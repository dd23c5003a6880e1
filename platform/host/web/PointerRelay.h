#pragma once
// Browser pointers → engine touches. The mouse is touch 0, as on the
// desktop; each finger gets the lowest free id from 1.
//
// A release that arrives before any frame has handled its press is held
// until the next frame: with both in one frame the press and the release
// would reach the widgets together and the tap would be lost.
//
//   relay.down(pointerId, isMouse, p);   // from the page's pointer events
//   relay.beforeFrame();                 // hands on the held releases
//   scenes.step(dt);
//   relay.afterFrame();                  // the presses have been handled
#include <map>

#include "engine/Types.h"

namespace eng {
class SceneManager;
}

namespace web {

class PointerRelay {
  public:
    explicit PointerRelay(eng::SceneManager& scenes) : m_scenes(scenes) {}

    void down(int pointer, bool mouse, eng::Vec2 p);
    void move(int pointer, eng::Vec2 p);
    void up(int pointer, eng::Vec2 p);
    void cancel(int pointer, eng::Vec2 p);

    void beforeFrame();
    void afterFrame();

    // Pointers down now (held releases included).
    int activeCount() const { return static_cast<int>(m_pointers.size()); }

  private:
    struct Pointer {
        int touch = 0;
        bool seen = false;     // a frame has handled the press
        bool released = false; // the release waits for the next frame
        eng::Vec2 releasedAt;
    };
    int freeTouchId() const;
    void release(std::map<int, Pointer>::iterator it);

    eng::SceneManager& m_scenes;
    std::map<int, Pointer> m_pointers;
};

} // namespace web
