#pragma once
// Shows a list of sprite frames one after another on a Sprite target, each
// for the same time; optionally puts the sprite's first frame back at the end
// (or when stopped).
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/SpriteFrame.h"

namespace eng {

class FrameAnimation : public TimedAction {
  public:
    static RefPtr<FrameAnimation> create(std::vector<RefPtr<SpriteFrame>> frames, double delayPerFrame,
                                         bool restoreOriginalFrame = false);
    // Frames by name from the sprite-frame cache; missing names are skipped.
    static RefPtr<FrameAnimation> createWithNames(const std::vector<std::string>& frameNames,
                                                  double delayPerFrame, bool restoreOriginalFrame = false);

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return m_frames; }
    double delayPerFrame() const { return m_delay; }
    double advance(double dt) override;
    void stop() override;

  protected:
    FrameAnimation(std::vector<RefPtr<SpriteFrame>> frames, double delay, bool restore);
    void begin() override;
    void progress(float t) override;

  private:
    std::vector<RefPtr<SpriteFrame>> m_frames;
    double m_delay;
    bool m_restore;
    RefPtr<SpriteFrame> m_original;
    int m_shown = -1;
};

} // namespace eng
