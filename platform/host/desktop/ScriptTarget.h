#pragma once
// What a script drives: the program that runs it (or a test's recorder).
#include <string>
#include <vector>

#include "engine/Types.h"

namespace desktop {

class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;
    // Finger 0..9 (the mouse is finger 0), design units.
    virtual void touchDown(int finger, eng::Vec2 p) = 0;
    virtual void touchMove(int finger, eng::Vec2 p) = 0;
    virtual void touchUp(int finger, eng::Vec2 p) = 0;
    // False when the file could not be written.
    virtual bool screenshot(const std::string& file) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void back() = 0;
    virtual void quit() = 0;
    // The log lines written since the last call.
    virtual std::vector<std::string> takeLog() { return {}; }
    // The window in design units.
    virtual eng::Size windowSize() const { return {}; }
};

} // namespace desktop
