/*
 * Builds a touchable picture and turns dispatcher touches into call-backs. The factories all go
 * through initWithFrames, directly or by way of initFromFiles, which fills in the frames and flags
 * the touch methods read. The tile is registered with the dispatcher while it is on stage. A press
 * is held in released: touchBegan sets it to 0, and the other three touch methods can set it back
 * to 1. Actions are queued through deliver, not called inside the touch handler.
 */
#include "General/VVTouchableSprite.h"

#include <cmath>

#include "General/TouchableSprite.h"
#include "engine/Actions.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TouchDispatcher.h"

eng::RefPtr<VVTouchableSprite> VVTouchableSprite::createWithFrame(const std::string& frameName, int tag,
                                                                  bool swallow) {
    return createWithFrames(frameName, "", tag, swallow);
}

eng::RefPtr<VVTouchableSprite> VVTouchableSprite::createWithFrames(const std::string& normalFrame,
                                                                   const std::string& litFrame, int tag,
                                                                   bool swallow) {
    eng::RefPtr<VVTouchableSprite> t(new VVTouchableSprite());
    if (!t->initWithFrames(normalFrame, litFrame, tag, swallow, 0, 0))
        return nullptr;
    return t;
}

eng::RefPtr<VVTouchableSprite> VVTouchableSprite::createFromFile(const std::string& fileName, int tag,
                                                                 bool swallow, float extraW, float extraH) {
    eng::RefPtr<VVTouchableSprite> t(new VVTouchableSprite());
    if (!t->initFromFiles(fileName, "", tag, swallow, extraW, extraH))
        return nullptr;
    return t;
}

eng::RefPtr<VVTouchableSprite> VVTouchableSprite::createFromFiles(const std::string& normalFile,
                                                                  const std::string& litFile, int tag,
                                                                  bool swallow) {
    eng::RefPtr<VVTouchableSprite> t(new VVTouchableSprite());
    if (!t->initFromFiles(normalFile, litFile, tag, swallow, 0, 0))
        return nullptr;
    return t;
}

bool VVTouchableSprite::initWithFrames(const std::string& normalName, const std::string& litName, int tag,
                                       bool swallows, float extraW, float extraH) {
    initWithFrameName(normalName);
    normalTextureName = normalName;
    litTextureName = litName;
    // Kept so that setNormalMode can put this picture back and initFromFiles can reuse its
    // rectangle.
    normalFrame = frame();
    litFrame = nullptr;
    released = 1;
    disabled = 0;
    widgetTag = tag;
    extraWidth = extraW;
    extraHeight = extraH;
    allowChangeTexture = !litName.empty();
    if (allowChangeTexture)
        litFrame = eng::SpriteFrameCache::instance().frame(litName);
    opacityControl = true;
    swallow = swallows;
    return true;
}

bool VVTouchableSprite::initFromFiles(const std::string& normalFile, const std::string& litFile, int tag,
                                      bool swallows, float extraW, float extraH) {
    // The lit name is passed empty so that initWithFrames doesn't look the file up in the frame
    // cache. That call also resets litTextureName, litFrame and allowChangeTexture, so they must
    // be set after it.
    initWithFrames(normalFile, "", tag, swallows, extraW, extraH);
    litTextureName = litFile;
    allowChangeTexture = !litFile.empty();
    if (allowChangeTexture && normalFrame) {
        // Cut from the lit image with the normal picture's rectangle; kept
        // out of the frame cache.
        if (auto texture = eng::TextureCache::instance().get(litFile))
            litFrame = eng::SpriteFrame::create(texture, normalFrame->rect, false, {}, {}, litFile);
    }
    return true;
}

void VVTouchableSprite::deliver(const Selector& selector) {
    if (!selector)
        return;
    // The selector is copied into the action, so replacing the tile's call-back later doesn't
    // change a call already queued.
    runAction(eng::TouchCall::create([this, selector] { selector(this); }));
}

void VVTouchableSprite::setVisible(bool visible) {
    eng::Sprite::setVisible(visible);
    // Showing also undoes an earlier setEnable(false), so a tile that must stay disabled has to be
    // disabled again afterwards.
    disabled = visible ? 0 : 1;
}

void VVTouchableSprite::setNormalMode() {
    setFrame(normalFrame.get());
}

void VVTouchableSprite::setLitMode() {
    if (!litTextureName.empty() && litFrame)
        setFrame(litFrame.get());
}

// Margins are added before the anchor is applied. A picture 102 wide with extraWidth 10, anchor
// 0.5 and scale 1 spans -56 to 56, 5 more on each side. fabs keeps the size positive when a sprite
// is mirrored by a negative scale.
eng::Rect VVTouchableSprite::rect() const {
    eng::Size s = getContentSize();
    eng::Vec2 a = getAnchorPoint();
    float w = s.width + extraWidth, h = s.height + extraHeight;
    return eng::Rect(-a.x * w, -a.y * h, w * std::fabs(getScaleX()), h * std::fabs(getScaleY()));
}

bool VVTouchableSprite::containsTouchLocation(const eng::Touch& touch) const {
    return rect().contains(toNodeSpaceAR(touch.location));
}

void VVTouchableSprite::onEnter() {
    eng::TouchDispatcher::instance().add(this, kTouchPriority, swallow);
    eng::Sprite::onEnter();
}

void VVTouchableSprite::onExit() {
    eng::TouchDispatcher::instance().remove(this);
    eng::Sprite::onExit();
}

bool VVTouchableSprite::passesGate() const {
    if (!TouchableSprite::ancestorsVisible(this))
        return false;
    // With opacityControl on, only full opacity counts: at 254, in the middle of a fade, a press
    // is refused.
    return !opacityControl || getOpacity() == 255;
}

// The checks come before any change of state, so a refused touch returns false and leaves the tile
// as it was.
bool VVTouchableSprite::touchBegan(const eng::Touch& touch) {
    // One finger at a time.
    if (released != 1)
        return false;
    if (!containsTouchLocation(touch))
        return false;
    if (disabled == 1)
        return false;
    if (!passesGate())
        return false;
    released = 0;
    if (allowChangeTexture)
        setLitMode();
    deliver(beganSelector);
    return true;
}

// Moves inside the tile do nothing, so the moved action means the finger is off the tile. Because
// released is then 1, a later touchEnded returns early and that press sends no ended action.
void VVTouchableSprite::touchMoved(const eng::Touch& touch) {
    if (containsTouchLocation(touch) || disabled == 1)
        return;
    if (!passesGate())
        return;
    // Off the tile: the press is given up.
    released = 1;
    if (allowChangeTexture)
        setNormalMode();
    deliver(movedSelector);
}

void VVTouchableSprite::touchEnded(const eng::Touch&) {
    if (!passesGate())
        return;
    if (disabled == 1 || released == 1)
        return;
    released = 1;
    if (allowChangeTexture)
        setNormalMode();
    deliver(endedSelector);
}

// Gives up the press like touchEnded but queues no call-back, so a cancelled touch doesn't count
// as a tap.
void VVTouchableSprite::touchCancelled(const eng::Touch&) {
    if (!passesGate())
        return;
    if (disabled == 0 && released == 0) {
        released = 1;
        if (allowChangeTexture)
            setNormalMode();
    }
}
