#pragma once
// Plays a list of sprite frames at a fixed frame time: a number of runs
// (negative: endless), an optional pause before it starts over, and options
// to hide itself or return to the first frame when a run ends. Steps only
// while on stage.
//
//   eng::ObjectArray<eng::Ref> frames;
//   for (int i = 0; i < 62; ++i) frames.add(cache.frame(eng::format("321go_%03d.png", i)));
//   auto countdown = AnimatedSprite::createWithFrames(frames, 0.033f);   // starts hidden
//   countdown->startAnimation();
#include "engine/ObjectArray.h"
#include "engine/Sprite.h"

class AnimatedSprite : public eng::Sprite {
  public:
    using FrameArray = eng::ObjectArray<eng::Ref>;

    // Every element should be a sprite frame; any other is logged and shows
    // nothing new when its turn comes (the previous picture stays).
    static eng::RefPtr<AnimatedSprite> createWithFrames(const FrameArray& frames, float delay);

    void startAnimation();
    void stopAnimation();
    // Earlier pending starts stay pending.
    void startAnimationAfterDelay(float seconds);
    void resetFrames();
    // Takes effect at the next step.
    void setStartFrame(int index);
    // One run.
    float getDuration() const { return static_cast<float>(frameCount) * delay; }
    // The untrimmed size recorded in frame i.
    eng::Size getSizeOfFrame(int index) const;

    virtual const FrameArray& getFrames() const { return frames; }
    virtual void setFrames(const FrameArray& newFrames);
    virtual bool getAnimated() const { return animated; }
    virtual void setAnimated(bool on) { animated = on; }
    virtual float getDelay() const { return delay; }
    virtual void setDelay(float seconds) { delay = seconds; }
    virtual float getAnimationDelay() const { return animationDelay; }
    virtual void setAnimationDelay(float seconds) { animationDelay = seconds; }
    virtual bool getHideOnFinish() const { return hideOnFinish; }
    virtual void setHideOnFinish(bool on) { hideOnFinish = on; }
    virtual int getLoops() const { return loops; }
    virtual void setLoops(int n) { loops = n; }
    virtual bool getRestoreFirstSprite() const { return restoreFirstSprite; }
    virtual void setRestoreFirstSprite(bool on) { restoreFirstSprite = on; }

    int getCurrentFrame() const { return currentFrame; }
    int getLoopsDone() const { return loopsDone; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

  protected:
    AnimatedSprite() = default;
    void setNextFrame();
    void showFrame(int index);

    FrameArray frames;
    bool animated = false;
    float delay = 0;
    float animationDelay = 0;
    bool hideOnFinish = false;
    int loops = 1;
    bool restoreFirstSprite = false;
    float elapsed = 0;
    int currentFrame = 0;
    int frameCount = 0;
    int loopsDone = 0;
};
