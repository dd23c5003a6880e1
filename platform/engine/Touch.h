#pragma once
// One finger on the screen, in design units (origin bottom left).
#include "engine/Types.h"

namespace eng {

struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previous;
    Vec2 start;
};

// A targeted touch receiver. Returning true from touchBegan claims the touch:
// its moved, ended and cancelled events then come to this delegate.
class TouchDelegate {
  public:
    virtual ~TouchDelegate();
    virtual bool touchBegan(const Touch& touch) = 0;
    virtual void touchMoved(const Touch&) {}
    virtual void touchEnded(const Touch&) {}
    virtual void touchCancelled(const Touch&) {}
};

} // namespace eng
