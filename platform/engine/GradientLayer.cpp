/*
 * Shades a rectangle, window-sized at first, by giving each corner its own colour in a single
 * quad. draw() projects the corners onto the direction, mixes start and end by the result, then
 * applies the node's tint and the given opacity.
 */
#include "engine/GradientLayer.h"

#include <cmath>

#include "engine/Renderer.h"
#include "engine/SceneManager.h"

namespace eng {

RefPtr<GradientLayer> GradientLayer::create(Color4 start, Color4 end) {
    return create(start, end, Vec2(0, -1));
}

RefPtr<GradientLayer> GradientLayer::create(Color4 start, Color4 end, Vec2 direction) {
    return makeRef<GradientLayer>(start, end, direction);
}

bool GradientLayer::init(Color4 start, Color4 end, Vec2 direction) {
    Size w = SceneManager::instance().windowSize();
    // White leaves the gradient's colours unchanged until a tint is set.
    if (!ColorLayer::init(Color4(255, 255, 255, 255), w.width, w.height))
        return false;
    m_start = Color3(start.r, start.g, start.b);
    m_end = Color3(end.r, end.g, end.b);
    m_startOpacity = start.a;
    m_endOpacity = end.a;
    m_direction = direction;
    return true;
}

void GradientLayer::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    Size s = getContentSize();
    const Vec2 local[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = toWorld.apply(local[i]);
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};

    // Each corner's place along the direction, 0 at the start end, 1 at the other.
    float len = m_direction.length();
    // A zero direction falls back to top to bottom, which also keeps reach above zero.
    Vec2 u = len > 0 ? m_direction * (1 / len) : Vec2(0, -1);
    // The largest projection a corner of the -1..1 square can have, so t runs from 0 to 1. For
    // (0,-1) reach is 1: the top corners get 0, the bottom ones 1.
    float reach = std::fabs(u.x) + std::fabs(u.y);
    const float sx[4] = {-1, 1, -1, 1}, sy[4] = {-1, -1, 1, 1};
    Color3 tint = getColor();
    Color4 colors[4];
    for (int i = 0; i < 4; ++i) {
        float t = (sx[i] * u.x + sy[i] * u.y + reach) / (2 * reach);
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        // k scales the mixed value: 200 with k 128 gives 100.
        auto chan = [&](uint8_t a, uint8_t b, uint8_t k) {
            return static_cast<uint8_t>(std::lround(mix(a, b) * k / 255.0f));
        };
        colors[i] = Color4(chan(m_start.r, m_end.r, tint.r), chan(m_start.g, m_end.g, tint.g),
                           chan(m_start.b, m_end.b, tint.b), chan(m_startOpacity, m_endOpacity, opacity));
    }
    r.drawQuad(nullptr, corners, uv, colors, getBlendFunc());
}

} // namespace eng
