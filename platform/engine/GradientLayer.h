#pragma once
// A layer shaded from a start colour to an end colour along a direction
// ((0,-1): start at the top, end at the bottom). The node colour tints both
// ends and the node opacity scales both ends' opacities.
#include "engine/ColorLayer.h"

namespace eng {

class GradientLayer : public ColorLayer {
  public:
    static RefPtr<GradientLayer> create(Color4 start, Color4 end);
    static RefPtr<GradientLayer> create(Color4 start, Color4 end, Vec2 direction);
    bool init(Color4 start, Color4 end, Vec2 direction);

    void setStartColor(Color3 c) { m_start = c; }
    void setEndColor(Color3 c) { m_end = c; }
    void setStartOpacity(uint8_t o) { m_startOpacity = o; }
    void setEndOpacity(uint8_t o) { m_endOpacity = o; }
    void setDirection(Vec2 d) { m_direction = d; }
    Color3 startColor() const { return m_start; }
    Color3 endColor() const { return m_end; }
    uint8_t startOpacity() const { return m_startOpacity; }
    uint8_t endOpacity() const { return m_endOpacity; }
    Vec2 direction() const { return m_direction; }

    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

  protected:
    using ColorLayer::init;

  private:
    Color3 m_start, m_end;
    uint8_t m_startOpacity = 255, m_endOpacity = 255;
    Vec2 m_direction{0, -1};
};

} // namespace eng
