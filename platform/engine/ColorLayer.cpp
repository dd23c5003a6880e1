/*
 * Draws one untextured quad over the node's content size, reading size, colour and blend mode at
 * draw time, so later changes to them show without rebuilding anything.
 */
#include "engine/ColorLayer.h"

#include "engine/Renderer.h"
#include "engine/SceneManager.h"

namespace eng {

RefPtr<ColorLayer> ColorLayer::create(Color4 color) {
    Size w = SceneManager::instance().windowSize();
    return create(color, w.width, w.height);
}

RefPtr<ColorLayer> ColorLayer::create(Color4 color, float width, float height) {
    return makeRef<ColorLayer>(color, width, height);
}

bool ColorLayer::init(Color4 color, float width, float height) {
    if (!Layer::init())
        return false;
    setContentSize(Size(width, height));
    setColor(Color3(color.r, color.g, color.b));
    // The colour's alpha becomes the node opacity; draw() takes its alpha from the argument
    // instead of reading this back.
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    Size s = getContentSize();
    const Vec2 corners[4] = {toWorld.apply({0, 0}), toWorld.apply({s.width, 0}), toWorld.apply({0, s.height}),
                             toWorld.apply({s.width, s.height})};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Color3 c = getColor();
    r.drawQuad(nullptr, corners, uv, Color4(c.r, c.g, c.b, opacity), getBlendFunc());
}

} // namespace eng
