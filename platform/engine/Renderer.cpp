#include "engine/Renderer.h"

#include <algorithm>

#include "engine/Texture.h"

namespace eng {

void Renderer::beginFrame(Color4 clear) {
    m_drawCalls = 0;
    m_quads = 0;
    m_clips.clear();
    m_device.beginFrame(clear);
    m_device.setClip(nullptr);
}

void Renderer::endFrame() {
    flush();
    m_device.endFrame();
}

void Renderer::flush() {
    if (m_indices.empty()) return;
    m_device.drawTriangles(m_texture, m_blend, m_vertices.data(), static_cast<int>(m_vertices.size()),
                           m_indices.data(), static_cast<int>(m_indices.size()));
    ++m_drawCalls;
    m_vertices.clear();
    m_indices.clear();
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color4 color, BlendFunc blend) {
    const Color4 colors[4] = {color, color, color, color};
    drawQuad(texture, corners, uv, colors, blend);
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Color4 colors[4],
                        BlendFunc blend) {
    int id = texture ? texture->deviceId(m_device) : 0;
    if (texture && id == 0) return;
    if (id != m_texture || !(blend == m_blend)) {
        flush();
        m_texture = id;
        m_blend = blend;
    }
    int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m_view.apply(corners[i]);
        m_vertices.push_back({p.x, p.y, uv[i].x, uv[i].y, colors[i].r, colors[i].g, colors[i].b, colors[i].a});
    }
    const int quad[6] = {0, 1, 2, 2, 1, 3};
    for (int q : quad) m_indices.push_back(base + q);
    ++m_quads;
}

void Renderer::pushClip(const Rect& world) {
    Rect px = transformRect(world, m_view);
    if (!m_clips.empty()) {
        const Rect& o = m_clips.back();
        float x0 = std::max(px.minX(), o.minX()), y0 = std::max(px.minY(), o.minY());
        float x1 = std::min(px.maxX(), o.maxX()), y1 = std::min(px.maxY(), o.maxY());
        px = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    flush();
    m_clips.push_back(px);
    applyClip();
}

void Renderer::popClip() {
    if (m_clips.empty()) return;
    flush();
    m_clips.pop_back();
    applyClip();
}

void Renderer::applyClip() { m_device.setClip(m_clips.empty() ? nullptr : &m_clips.back()); }

} // namespace eng
