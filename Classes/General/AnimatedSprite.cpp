/*
 * Steps a sprite through a list of frames on the engine's update tick. startAnimation sets the
 * index, the run count and the clock to zero, update adds up the time, and setNextFrame shows the
 * next picture or closes the run. What the end of a run does depends on loops, hideOnFinish,
 * restoreFirstSprite and animationDelay.
 */
#include "General/AnimatedSprite.h"

#include "engine/Actions.h"
#include "engine/Log.h"

eng::RefPtr<AnimatedSprite> AnimatedSprite::createWithFrames(const FrameArray& frames, float delay) {
    for (const eng::RefPtr<eng::Ref>& element : frames)
        if (!dynamic_cast<eng::SpriteFrame*>(element.get()))
            eng::log("element type is wrong!");
    eng::RefPtr<AnimatedSprite> s(new AnimatedSprite());
    s->initWithFrame(dynamic_cast<eng::SpriteFrame*>(frames.at(0)));
    s->frames = frames;
    s->currentFrame = 0;
    s->loopsDone = 0;
    s->frameCount = static_cast<int>(frames.count());
    s->hideOnFinish = true;
    s->delay = delay;
    s->setVisible(false);
    return s;
}

void AnimatedSprite::setFrames(const FrameArray& newFrames) {
    if (&newFrames == &frames)
        return;
    frames = newFrames;
}

void AnimatedSprite::showFrame(int index) {
    if (index < 0)
        return;
    if (auto* f = dynamic_cast<eng::SpriteFrame*>(frames.at(static_cast<size_t>(index))))
        setFrame(f);
}

void AnimatedSprite::resetFrames() {
    currentFrame = 0;
    showFrame(0);
}

void AnimatedSprite::setStartFrame(int index) {
    // Shows nothing by itself. setNextFrame adds 1 before it draws, so after a start frame of 4
    // the next picture is frame 5.
    if (index < frameCount)
        currentFrame = index;
}

eng::Size AnimatedSprite::getSizeOfFrame(int index) const {
    if (index < 0)
        return {};
    auto* f = dynamic_cast<eng::SpriteFrame*>(frames.at(static_cast<size_t>(index)));
    return f ? f->originalSize : eng::Size();
}

void AnimatedSprite::startAnimation() {
    resetFrames();
    setVisible(true);
    loopsDone = 0;
    elapsed = 0;
    animated = true;
}

void AnimatedSprite::stopAnimation() {
    animated = false;
    if (hideOnFinish)
        setVisible(false);
    if (restoreFirstSprite)
        resetFrames();
}

void AnimatedSprite::startAnimationAfterDelay(float seconds) {
    // The wait is an action on this sprite, apart from the animated flag, so stopAnimation does
    // not cancel it.
    runAction(eng::Sequence::create(
        {eng::Delay::create(seconds), eng::CallBack::create([this] { startAnimation(); })}));
}

void AnimatedSprite::onEnter() {
    eng::Sprite::onEnter();
    scheduleUpdate();
}

void AnimatedSprite::onExit() {
    unscheduleUpdate();
    eng::Sprite::onExit();
}

void AnimatedSprite::update(float dt) {
    if (!animated)
        return;
    elapsed += dt;
    // The remainder is dropped: a frame lasts at least `delay`, at most one
    // engine frame more.
    if (elapsed > delay) {
        setNextFrame();
        elapsed = 0;
    }
}

void AnimatedSprite::setNextFrame() {
    ++currentFrame;
    if (currentFrame < frameCount) {
        showFrame(currentFrame);
        return;
    }
    // A run has ended.
    if (loops >= 0) {
        // With loops at 2, the first end makes loopsDone 1 and play goes on, the second makes it 2
        // and stops. A value of 0 stops after one run too, since 1 >= 0.
        ++loopsDone;
        if (loopsDone >= loops)
            stopAnimation();
    } else if (hideOnFinish) {
        setVisible(false);
    }
    // Without restoring, the index stays past the end: every further step
    // counts another run while the last picture stays.
    if (restoreFirstSprite)
        resetFrames();
    if (animationDelay > 0) {
        // Stepping halts during the pause; startAnimation later sets the flag again and begins at
        // frame 0 with a run count of 0.
        animated = false;
        startAnimationAfterDelay(animationDelay);
    }
}
