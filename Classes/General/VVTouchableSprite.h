#pragma once
// The tile of the attention games: a touchable image at touch priority 10
// whose hit rectangle follows the sprite's anchor and scale, that one finger
// at a time can press, that gives the press up as soon as the finger leaves
// it, and whose call-backs receive the tile itself (levels read its tag()).
//
//   auto tile = VVTouchableSprite::createFromFile("whitebox_102x102_s.png", 100 + 10 * r + c, false, 0, 0);
//   tile->setEndedAction(this, &PairLevel::touchTile);
#include <functional>
#include <string>

#include "TouchPriority.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

class VVTouchableSprite : public eng::Sprite, public eng::TouchDelegate {
  public:
    // The target is bound into the function; it is not retained.
    using Selector = std::function<void(VVTouchableSprite* tile)>;
    static constexpr int kTouchPriority = TouchPriority::kWidget;

    static eng::RefPtr<VVTouchableSprite> createWithFrame(const std::string& frameName, int tag,
                                                          bool swallow = false);
    static eng::RefPtr<VVTouchableSprite> createWithFrames(const std::string& normalFrame,
                                                           const std::string& litFrame, int tag,
                                                           bool swallow = false);
    static eng::RefPtr<VVTouchableSprite> createFromFile(const std::string& fileName, int tag, bool swallow,
                                                         float extraWidth, float extraHeight);
    // The lit image must be as large as the normal one.
    static eng::RefPtr<VVTouchableSprite> createFromFiles(const std::string& normalFile,
                                                          const std::string& litFile, int tag, bool swallow);

    virtual bool initWithFrames(const std::string& normalName, const std::string& litName, int tag,
                                bool swallow, float extraWidth, float extraHeight);
    virtual bool initFromFiles(const std::string& normalFile, const std::string& litFile, int tag,
                               bool swallow, float extraWidth, float extraHeight);

    // --- call-backs (one target for all three) --------------------------------
    void setBeganAction(Selector selector) { beganSelector = std::move(selector); }
    void setMovedAction(Selector selector) { movedSelector = std::move(selector); }
    void setEndedAction(Selector selector) { endedSelector = std::move(selector); }
    template <class T> void setBeganAction(T* target, void (T::*selector)(VVTouchableSprite*)) {
        setBeganAction(bind(target, selector));
    }
    template <class T> void setMovedAction(T* target, void (T::*selector)(VVTouchableSprite*)) {
        setMovedAction(bind(target, selector));
    }
    template <class T> void setEndedAction(T* target, void (T::*selector)(VVTouchableSprite*)) {
        setEndedAction(bind(target, selector));
    }

    // --- settings -----------------------------------------------------------------
    // A press in progress is left as it is.
    void setEnable(bool enabled) { disabled = enabled ? 0 : 1; }
    bool isEnabled() const { return disabled == 0; }
    bool isPressed() const { return released == 0; }
    void setOpacityControl(bool on) { opacityControl = on; }
    void setAllowChangeTexture(bool on) { allowChangeTexture = on; }
    // Hiding a tile disables it; showing it enables it again.
    void setVisible(bool visible) override;
    // The tag given at creation (the node tag is separate).
    int tag() const { return widgetTag; }

    // --- images -------------------------------------------------------------------
    const std::string& getNormalTextureName() const { return normalTextureName; }
    const std::string& getLitTextureName() const { return litTextureName; }
    void setNormalMode();
    void setLitMode();

    // --- geometry -----------------------------------------------------------------
    // In the tile's space from its anchor; the size is scaled, the origin is not.
    eng::Rect rect() const;
    bool containsTouchLocation(const eng::Touch& touch) const;

    // --- stage and touches -----------------------------------------------------
    void onEnter() override;
    void onExit() override;
    bool touchBegan(const eng::Touch& touch) override;
    void touchMoved(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    void touchCancelled(const eng::Touch& touch) override;

  protected:
    VVTouchableSprite() = default;
    bool passesGate() const;
    void deliver(const Selector& selector);
    template <class T> static Selector bind(T* target, void (T::*selector)(VVTouchableSprite*)) {
        if (!target || !selector)
            return {};
        return [target, selector](VVTouchableSprite* tile) { (target->*selector)(tile); };
    }

    int released = 1;
    int disabled = 0;
    std::string normalTextureName, litTextureName;
    eng::RefPtr<eng::SpriteFrame> normalFrame;
    eng::RefPtr<eng::SpriteFrame> litFrame;
    int widgetTag = 0;
    bool allowChangeTexture = false;
    bool opacityControl = true;
    bool swallow = false;
    Selector beganSelector, movedSelector, endedSelector;
    float extraWidth = 0, extraHeight = 0;
};
