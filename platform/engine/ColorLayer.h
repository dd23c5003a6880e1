#pragma once
// A solid rectangle layer. Its colour and opacity are the node's own, so
// tint and fade actions drive it.
#include "engine/Scene.h"

namespace eng {

class ColorLayer : public Layer {
  public:
    // Window-sized.
    static RefPtr<ColorLayer> create(Color4 color);
    static RefPtr<ColorLayer> create(Color4 color, float width, float height);
    bool init(Color4 color, float width, float height);

    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

  protected:
    using Layer::init;
};

} // namespace eng
