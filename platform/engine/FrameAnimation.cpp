/*
 * Maps the progress of a timed action to an index into a frame list and sets that frame on the
 * target sprite. begin() notes the sprite's current frame and progress() swaps frames. If asked,
 * advance() puts the noted frame back when the run finishes, and stop() does so when it is cut
 * short.
 */
#include "engine/FrameAnimation.h"

#include <algorithm>

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace eng {

RefPtr<FrameAnimation> FrameAnimation::create(std::vector<RefPtr<SpriteFrame>> frames, double delayPerFrame,
                                              bool restoreOriginalFrame) {
    return RefPtr<FrameAnimation>(new FrameAnimation(std::move(frames), delayPerFrame, restoreOriginalFrame));
}

RefPtr<FrameAnimation> FrameAnimation::createWithNames(const std::vector<std::string>& frameNames,
                                                       double delayPerFrame, bool restoreOriginalFrame) {
    std::vector<RefPtr<SpriteFrame>> frames;
    for (const std::string& n : frameNames)
        if (SpriteFrame* f = SpriteFrameCache::instance().frame(n))
            frames.emplace_back(f);
    return create(std::move(frames), delayPerFrame, restoreOriginalFrame);
}

// The base is initialised first, so the size is read before the vector is moved. Eight frames at
// 0.1 seconds make 0.8.
FrameAnimation::FrameAnimation(std::vector<RefPtr<SpriteFrame>> frames, double delay, bool restore)
    : TimedAction(static_cast<double>(frames.size()) * delay), m_frames(std::move(frames)), m_delay(delay),
      m_restore(restore) {}

void FrameAnimation::begin() {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    m_original = sprite ? sprite->frame() : nullptr;
    // No index equals -1, so the first progress() sets a frame.
    m_shown = -1;
}

void FrameAnimation::progress(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    if (!sprite || m_frames.empty())
        return;
    // With 4 frames, t 0.5 gives index 2; t 1 gives 4, which is capped at 3.
    const int n = static_cast<int>(m_frames.size());
    // A frame's time counts as reached a hair early: frame times add up in floating point.
    int index = std::min(n - 1, static_cast<int>(t * n + 1e-4f));
    if (index != m_shown) {
        sprite->setFrame(m_frames[index].get());
        m_shown = index;
    }
}

double FrameAnimation::advance(double dt) {
    // Read before the base call so the frame is restored only on the step that finishes the run.
    bool wasDone = m_done;
    double left = TimedAction::advance(dt);
    if (m_done && !wasDone && m_restore && m_original)
        if (auto* sprite = dynamic_cast<Sprite*>(m_target))
            sprite->setFrame(m_original.get());
    return left;
}

void FrameAnimation::stop() {
    // A finished run was already restored by advance().
    if (!m_done && m_restore && m_original)
        if (auto* sprite = dynamic_cast<Sprite*>(m_target))
            sprite->setFrame(m_original.get());
    TimedAction::stop();
}

} // namespace eng
