#pragma once
// The game's general touchable image: buttons, modal windows that block what
// lies beneath, and many playing pieces. While on stage it is a targeted
// touch delegate; it shows a normal image, or a lit one while pressed, and
// reports began / moved / ended through call-backs that arrive on a later
// frame (an instant call-back action run on the widget itself).
//
//   auto box = TouchableSprite::createWithFile("whitebox_102x102_s.png", 0, 0, 0, true, true, 10, true);
//   box->setBeganAction(this, &MyLevel::blockPressed, box.get());
#include <functional>
#include <string>

#include "engine/Sprite.h"
#include "engine/Touch.h"

class TouchableSprite : public eng::Sprite, public eng::TouchDelegate {
  public:
    // The target is bound into the function; it is not retained.
    using Selector = std::function<void(eng::Ref* object)>;

    static eng::RefPtr<TouchableSprite> createWithFile(const std::string& fileName, int tag, float extraWidth,
                                                       float extraHeight, bool allowOpacityControl,
                                                       bool swallow, int priority, bool hitTest);
    static eng::RefPtr<TouchableSprite> createWithFrame(const std::string& frameName, int tag,
                                                        float extraWidth, float extraHeight,
                                                        bool allowOpacityControl, bool swallow, int priority,
                                                        bool hitTest);
    // Lit image on press, opacity gate on, priority 0, hit test on, not
    // swallowing, not a button, no margins.
    static eng::RefPtr<TouchableSprite> createWithFrames(const std::string& normalFrameName,
                                                         const std::string& litFrameName, int tag);

    // --- call-backs: one object argument shared by all three (last call wins);
    // an empty selector switches that call-back off.
    void setBeganAction(Selector selector, eng::Ref* object);
    void setMovedAction(Selector selector, eng::Ref* object);
    void setEndedAction(Selector selector, eng::Ref* object);
    template <class T, class A> void setBeganAction(T* target, void (T::*selector)(A*), eng::Ref* object) {
        setBeganAction(bind(target, selector), object);
    }
    template <class T, class A> void setMovedAction(T* target, void (T::*selector)(A*), eng::Ref* object) {
        setMovedAction(bind(target, selector), object);
    }
    template <class T, class A> void setEndedAction(T* target, void (T::*selector)(A*), eng::Ref* object) {
        setEndedAction(bind(target, selector), object);
    }

    // --- settings -------------------------------------------------------------
    // true: accept touches again and drop a press in progress; false: ignore
    // touches (a press in progress then ends without its call-back).
    void setStatus(bool enabled);
    bool isEnabled() const { return disabled == 0; }
    // A tap on it would count now: on stage, enabled and through its gate.
    bool isPressable() const { return isRunning() && disabled == 0 && passesGate(); }
    bool isPressed() const { return released == 0; }
    void setIsButton(bool button) { isButton = button; }
    // Swallowing and priority take effect the next time the widget enters the stage.
    void setSwallow(bool on) { swallow = on; }
    void setPriority(int p) { priority = p; }
    void setAllowOpacityControl(bool on) { allowOpacityControl = on; }
    void setAllowChangeTexture(bool on) { allowChangeTexture = on; }
    void setTouchAnchorPoint(eng::Vec2 p) { touchAnchorPoint = p; }
    // The widget's own tag; the node tag (child lookup) stays as it is.
    void setTag(int tag) override { widgetTag = tag; }
    int tag() const { return widgetTag; }
    // The node tag used by getChildByTag.
    void setNodeTag(int tag) { eng::Node::setTag(tag); }

    // --- images ---------------------------------------------------------------
    // Shown at once; an image file not yet in the frame cache is added under its name.
    void setNormalTexture(const std::string& name);
    // The frame must be in the cache already.
    void setLitTexture(const std::string& frameName);
    // An image file, added to the frame cache under its name; not shown now.
    void setLitFileTexture(const std::string& fileName);
    const std::string& getNormalTextureName() const { return normalTextureName; }
    const std::string& getLitTextureName() const { return litTextureName; }
    void setNormalMode();
    void setLitMode();

    // --- geometry ---------------------------------------------------------------
    // In the widget's space from its anchor (a centre anchor is assumed); unscaled.
    eng::Rect rect() const;
    bool containsTouchLocation(const eng::Touch& touch) const;
    // The picture alone, without the touch margins.
    bool pictureContains(eng::Vec2 world) const;
    // A touch on the margins but off the picture is left alone when `other`
    // says something else takes it there (a tab whose margin reaches over a
    // level's box gives the box its taps).
    void setMarginYields(std::function<bool(const eng::Touch&)> other) { marginYields = std::move(other); }

    // Stops everything, shows the widget, sets its status to `show` and fades
    // it in (or out and hides it) over 0.5 s, then calls selector(this).
    void runFadeAction(bool show, Selector selector);
    template <class T, class A> void runFadeAction(bool show, T* target, void (T::*selector)(A*)) {
        runFadeAction(show, bind(target, selector));
    }

    // The visible flag and, under opacity control, full opacity.
    bool isVisible() const;
    // Whether every ancestor of a node is visible (a touchable ancestor
    // counts as visible only as its own isVisible says).
    static bool ancestorsVisible(const eng::Node* node);

    // --- stage and touches -----------------------------------------------------
    void onEnter() override;
    void onExit() override;
    bool touchBegan(const eng::Touch& touch) override;
    void touchMoved(const eng::Touch& touch) override;
    void touchEnded(const eng::Touch& touch) override;
    void touchCancelled(const eng::Touch& touch) override;

  protected:
    TouchableSprite() = default;
    void initCommon(int tag, float extraWidth, float extraHeight, bool allowOpacityControl, bool swallow,
                    int priority, bool hitTest);
    bool passesGate() const;
    void deliver(const Selector& selector);

    template <class T, class A> static Selector bind(T* target, void (T::*selector)(A*)) {
        if (!target || !selector)
            return {};
        return [target, selector](eng::Ref* object) { (target->*selector)(dynamic_cast<A*>(object)); };
    }

    int released = 1;
    int disabled = 0;
    // The finger pressing it, or -1.
    int pressingFinger = -1;
    std::string normalTextureName;
    std::string litTextureName;
    int widgetTag = 0;
    bool allowChangeTexture = false;
    bool allowOpacityControl = false;
    bool hitTest = true;
    eng::Ref* callbackObject = nullptr;
    Selector beganSelector, movedSelector, endedSelector;
    std::function<bool(const eng::Touch&)> marginYields;
    bool isButton = false;
    bool swallow = false;
    int priority = 0;
    float extraWidth = 0, extraHeight = 0;
    eng::Vec2 touchAnchorPoint{0.5f, 0.5f};
};
