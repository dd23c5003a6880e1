/*
 * Makes a sprite a touch widget that follows one finger from press to release, swaps between a
 * normal and a lit picture, and reports through three selectors. It registers with the touch
 * dispatcher while on stage. pressingFinger holds the finger being followed, or -1; released is 0
 * while a press still counts; disabled shuts touches out. A press must pass the visibility gate,
 * the hit test and the enabled check, and later events count only for the same finger. Call-backs
 * run as actions of the sprite, so stopping its actions also drops those still waiting.
 */
#include "General/TouchableSprite.h"

#include "engine/Actions.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TouchDispatcher.h"

eng::RefPtr<TouchableSprite> TouchableSprite::createWithFile(const std::string& fileName, int tag,
                                                             float extraWidth, float extraHeight,
                                                             bool allowOpacityControl, bool swallow,
                                                             int priority, bool hitTest) {
    eng::RefPtr<TouchableSprite> s(new TouchableSprite());
    // Loading the image registers it in the frame cache under its file
    // name, which is how normal mode finds it again.
    s->initWithFile(fileName);
    s->normalTextureName = fileName;
    s->initCommon(tag, extraWidth, extraHeight, allowOpacityControl, swallow, priority, hitTest);
    return s;
}

eng::RefPtr<TouchableSprite> TouchableSprite::createWithFrame(const std::string& frameName, int tag,
                                                              float extraWidth, float extraHeight,
                                                              bool allowOpacityControl, bool swallow,
                                                              int priority, bool hitTest) {
    eng::RefPtr<TouchableSprite> s(new TouchableSprite());
    s->initWithFrameName(frameName);
    s->normalTextureName = frameName;
    s->initCommon(tag, extraWidth, extraHeight, allowOpacityControl, swallow, priority, hitTest);
    return s;
}

eng::RefPtr<TouchableSprite> TouchableSprite::createWithFrames(const std::string& normalFrameName,
                                                               const std::string& litFrameName, int tag) {
    eng::RefPtr<TouchableSprite> s(new TouchableSprite());
    s->initWithFrameName(normalFrameName);
    s->normalTextureName = normalFrameName;
    // Fixed settings for a two-picture button: no extra margin, opacity control on, touches not
    // swallowed, priority 0 and hit test on.
    s->initCommon(tag, 0, 0, true, false, 0, true);
    s->litTextureName = litFrameName;
    s->allowChangeTexture = true;
    return s;
}

void TouchableSprite::initCommon(int tag, float extraW, float extraH, bool opacityControl, bool swallows,
                                 int prio, bool hit) {
    widgetTag = tag;
    extraWidth = extraW;
    extraHeight = extraH;
    allowOpacityControl = opacityControl;
    swallow = swallows;
    priority = prio;
    hitTest = hit;
}

// --- call-backs ----------------------------------------------------------------

void TouchableSprite::setBeganAction(Selector selector, eng::Ref* object) {
    beganSelector = std::move(selector);
    callbackObject = object;
}

void TouchableSprite::setMovedAction(Selector selector, eng::Ref* object) {
    movedSelector = std::move(selector);
    callbackObject = object;
}

void TouchableSprite::setEndedAction(Selector selector, eng::Ref* object) {
    endedSelector = std::move(selector);
    callbackObject = object;
}

void TouchableSprite::deliver(const Selector& selector) {
    if (!selector)
        return;
    // Never from inside the touch handler: the call comes with the action
    // update, so stopping this widget's actions cancels it.
    runAction(eng::TouchCall::create([selector, object = callbackObject] { selector(object); }));
}

// --- settings and images -----------------------------------------------------------

void TouchableSprite::setStatus(bool enabled) {
    if (enabled) {
        disabled = 0;
        // Cleans up a press cut off by disabling: touchEnded leaves released at 0 while disabled,
        // and the lit picture may still show. Enabling an idle widget skips this and keeps its
        // current picture.
        if (released == 0) {
            released = 1;
            pressingFinger = -1;
            if (allowChangeTexture)
                setNormalMode();
        }
    } else {
        disabled = 1;
    }
}

void TouchableSprite::setNormalTexture(const std::string& name) {
    normalTextureName = name;
    setNormalMode();
}

void TouchableSprite::setLitTexture(const std::string& frameName) {
    litTextureName = frameName;
    allowChangeTexture = true;
}

void TouchableSprite::setLitFileTexture(const std::string& fileName) {
    litTextureName = fileName;
    allowChangeTexture = true;
    eng::SpriteFrameCache::instance().frame(fileName);
}

void TouchableSprite::setNormalMode() {
    // A name that is no frame and no image leaves the picture as it is.
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::instance().frame(normalTextureName))
        setFrame(f);
}

void TouchableSprite::setLitMode() {
    if (litTextureName.empty())
        return;
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::instance().frame(litTextureName))
        setFrame(f);
}

// --- geometry --------------------------------------------------------------------

eng::Rect TouchableSprite::rect() const {
    // The extra size widens the area, and touchAnchorPoint splits it between the sides. With width
    // 100, extra 20 and anchor 0.5 it runs from -60 to 60; with anchor 0 all the extra lies on the
    // right, from -50 to 70.
    eng::Size s = getContentSize();
    return eng::Rect(-s.width * 0.5f - extraWidth * touchAnchorPoint.x,
                     -s.height * 0.5f - extraHeight * touchAnchorPoint.y, s.width + extraWidth,
                     s.height + extraHeight);
}

bool TouchableSprite::containsTouchLocation(const eng::Touch& touch) const {
    return rect().contains(toNodeSpaceAR(touch.location));
}

// The picture's area without the extra margin; touchBegan uses it to tell a touch on the margin
// from one on the picture.
bool TouchableSprite::pictureContains(eng::Vec2 world) const {
    eng::Size s = getContentSize();
    return eng::Rect(-s.width * 0.5f, -s.height * 0.5f, s.width, s.height).contains(toNodeSpaceAR(world));
}

void TouchableSprite::runFadeAction(bool show, Selector selector) {
    auto done = eng::CallBack::create([this, selector] {
        if (selector)
            selector(this);
    });
    // Stops an earlier fade, whose selector then never runs, and also cancels touch call-backs
    // still waiting as actions.
    stopAllActions();
    setVisible(true);
    // Fading out shuts touches off at once. Fading in enables the widget at once, but with opacity
    // control on the gate stays closed until opacity reaches 255.
    setStatus(show);
    if (show)
        runAction(eng::Sequence::create({eng::FadeIn::create(0.5), done}));
    else
        runAction(eng::Sequence::create({eng::FadeOut::create(0.5), eng::Hide::create(), done}));
}

// With opacity control on, a half-faded widget counts as invisible: 254 is not enough.
bool TouchableSprite::isVisible() const {
    return eng::Node::isVisible() && (!allowOpacityControl || getOpacity() == 255);
}

// Starts at the parent, so the node itself is not tested. A TouchableSprite above it that is still
// fading blocks it as a hidden one does.
bool TouchableSprite::ancestorsVisible(const eng::Node* node) {
    for (const eng::Node* p = node->parent(); p; p = p->parent()) {
        if (auto* t = dynamic_cast<const TouchableSprite*>(p)) {
            if (!t->isVisible())
                return false;
        } else if (!p->isVisible()) {
            return false;
        }
    }
    return true;
}

// --- stage and touches -------------------------------------------------------------

void TouchableSprite::onEnter() {
    eng::TouchDispatcher::instance().add(this, priority, swallow);
    eng::Sprite::onEnter();
}

void TouchableSprite::onExit() {
    eng::TouchDispatcher::instance().remove(this);
    // The finger is forgotten because its end will not be reported here any more; a stale id would
    // make touchBegan refuse every finger once the widget is back on stage.
    pressingFinger = -1;
    eng::Sprite::onExit();
}

bool TouchableSprite::passesGate() const {
    // The widget's own visible flag is deliberately not consulted.
    if (!ancestorsVisible(this))
        return false;
    return !allowOpacityControl || getOpacity() == 255;
}

bool TouchableSprite::touchBegan(const eng::Touch& touch) {
    if (!passesGate())
        return false;
    if (hitTest && !containsTouchLocation(touch))
        return false;
    if (disabled == 1)
        return false;
    // marginYields is asked only about touches that miss the picture itself, and its yes leaves
    // the touch to others. The picture's own area is never given away.
    if (marginYields && !pictureContains(touch.location) && marginYields(touch))
        return false;
    // One finger at a time: a second finger on a pressed widget is no second
    // press (a widget that swallows still keeps it from what lies beneath).
    if (pressingFinger >= 0)
        return swallow;
    pressingFinger = touch.id;
    released = 0;
    if (allowChangeTexture)
        setLitMode();
    deliver(beganSelector);
    return true;
}

// With the hit test on, this reacts to a finger that has left the area; with it off, to one moving
// inside. A button that loses its press stays released even if the finger slides back in, though
// it still owns that finger until it lifts.
void TouchableSprite::touchMoved(const eng::Touch& touch) {
    if (touch.id != pressingFinger || !passesGate() || disabled == 1)
        return;
    bool inside = containsTouchLocation(touch);
    if (hitTest) {
        if (inside)
            return;
        // A button gives the press up; its ended call-back will not come.
        if (isButton)
            released = 1;
    } else if (!inside) {
        return;
    }
    if (allowChangeTexture)
        setNormalMode();
    deliver(movedSelector);
}

void TouchableSprite::touchEnded(const eng::Touch& touch) {
    if (touch.id != pressingFinger)
        return;
    // Cleared before the other checks, so a widget disabled or faded out during the press can
    // still take a new finger later.
    pressingFinger = -1;
    if (!passesGate() || disabled == 1 || released == 1)
        return;
    released = 1;
    if (allowChangeTexture)
        setNormalMode();
    // Wherever the finger is lifted.
    deliver(endedSelector);
}

// Ends the press like touchEnded and restores the normal picture, but calls no selector.
void TouchableSprite::touchCancelled(const eng::Touch& touch) {
    if (touch.id != pressingFinger)
        return;
    pressingFinger = -1;
    if (!passesGate())
        return;
    if (disabled == 0 && released == 0) {
        released = 1;
        if (allowChangeTexture)
            setNormalMode();
    }
}
