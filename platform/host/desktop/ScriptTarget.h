#pragma once
// What a script drives: the program that runs it (or a test's recorder).
#include <string>

#include "engine/Types.h"

namespace desktop {

class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;
    // One finger, design units.
    virtual void touchDown(eng::Vec2 p) = 0;
    virtual void touchMove(eng::Vec2 p) = 0;
    virtual void touchUp(eng::Vec2 p) = 0;
    virtual void screenshot(const std::string& file) = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void back() = 0;
    virtual void quit() = 0;
};

} // namespace desktop
