#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Texture.h"

namespace eng {

namespace {

bool sameColour(const Color4 c[4]) {
    return c[0] == c[1] && c[0] == c[2] && c[0] == c[3];
}

// Nothing reaches the target: the source is scaled by an alpha of 0 and the
// destination is kept (one) or kept in full (one minus an alpha of 0).
bool leavesFrameAlone(const Color4 c[4], BlendFunc b) {
    if (b.src != BlendFactor::SrcAlpha)
        return false;
    if (b.dst != BlendFactor::One && b.dst != BlendFactor::OneMinusSrcAlpha)
        return false;
    // The device blends colours between corners, so one corner with some alpha is enough to show.
    return c[0].a == 0 && c[1].a == 0 && c[2].a == 0 && c[3].a == 0;
}

// The quad as an upright rectangle in output pixels, when it is one
// (corners bottom-left, bottom-right, top-left, top-right, y down).
std::optional<Rect> uprightRect(const Vec2 p[4]) {
    // A mirrored quad passes, as min and max sort its edges. One turned by 90 degrees does not,
    // since its first two corners then differ in y.
    if (p[0].y != p[1].y || p[2].y != p[3].y || p[0].x != p[2].x || p[1].x != p[3].x)
        return std::nullopt;
    float x0 = std::min(p[0].x, p[1].x), x1 = std::max(p[0].x, p[1].x);
    float y0 = std::min(p[0].y, p[2].y), y1 = std::max(p[0].y, p[2].y);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool onWholePixels(const Rect& r) {
    return r.minX() == std::floor(r.minX()) && r.minY() == std::floor(r.minY()) &&
           r.maxX() == std::floor(r.maxX()) && r.maxY() == std::floor(r.maxY());
}

// True when the uv rectangle spans as many texels as the box has pixels: u from 0.25 to 0.5 on a
// 256 wide texture is 64 texels, so the box must be 64 wide. A flipped or rotated frame gives a
// negative or zero span and fails, which leaves it blended.
bool oneToOne(const Rect& box, const Vec2 uv[4], const Texture& t) {
    const float w = (uv[1].x - uv[0].x) * static_cast<float>(t.width());
    const float h = (uv[0].y - uv[2].y) * static_cast<float>(t.height());
    return std::fabs(w - box.size.width) < 1e-3f && std::fabs(h - box.size.height) < 1e-3f;
}

} // namespace

void Renderer::beginFrame(Color4 clear) {
    m_drawCalls = 0;
    m_quads = 0;
    m_skipped = 0;
    m_clips.clear();
    m_inStaticPart = !m_drawEverything && m_keepStatic && m_deviceKeeps;
    m_staticEnd.reset();
    m_sentClip.reset();
    // With the shortcuts every call is held until the frame ends, so that
    // one covering the whole output can drop those beneath it and the
    // static part can end at the last static layer.
    m_holding = !m_drawEverything;
    m_heldCount = 0;
    m_heldQuads = 0;
    m_hash = 14695981039346656037ull;
    const int size[2] = {m_device.width(), m_device.height()};
    hash(size, sizeof size);
    hash(&clear, sizeof clear);
    hash(&m_view, sizeof m_view);
    m_device.beginFrame(clear);
    m_device.setClip(nullptr);
}

void Renderer::endFrame() {
    flush();
    if (!m_inStaticPart) {
        replay(0);
    } else if (!m_staticEnd) {
        // No static layer this frame (or one hidden by a cover): nothing is
        // kept for the next.
        m_kept = 0;
        m_lastHash = 0;
        replay(0);
    } else if (const StaticEnd end = *m_staticEnd;
               m_kept != 0 && end.hash == m_keptHash && m_device.restoreFrame(m_kept)) {
        // The static part as kept; the rest in the clip it began in.
        ++m_restored;
        m_device.setClip(end.clip ? &*end.clip : nullptr);
        replay(end.held);
    } else {
        // Drawn alike twice in a row: worth keeping for the frames to come.
        if (end.hash == m_lastHash) {
            replay(0, end.held); // the device draws the static part before keeping it
            m_kept = m_device.keepFrame();
            m_deviceKeeps = m_kept != 0;
            m_keptHash = end.hash;
            replay(end.held);
        } else {
            m_kept = 0;
            replay(0);
        }
        m_lastHash = end.hash;
    }
    m_inStaticPart = false;
    dropHeld();
    m_device.endFrame();
}

void Renderer::endStaticLayer() {
    if (!m_inStaticPart)
        return;
    flush();
    // The frame's static part ends at its last static layer: the calls held
    // so far, their hash, the clip they leave.
    m_staticEnd = StaticEnd{m_hash, m_heldCount, m_sentClip};
}

void Renderer::hash(const void* bytes, size_t size) {
    // FNV-1a over the calls' bytes.
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < size; ++i)
        m_hash = (m_hash ^ p[i]) * 1099511628211ull;
}

void Renderer::sendTriangles(int texture, BlendFunc blend, const Vertex* v, int vertexCount, const int* idx,
                             int indexCount) {
    if (m_inStaticPart) {
        const int head[2] = {texture, vertexCount};
        hash(head, sizeof head);
        hash(&blend, sizeof blend);
        hash(v, sizeof(Vertex) * static_cast<size_t>(vertexCount));
        hash(idx, sizeof(int) * static_cast<size_t>(indexCount));
    }
    if (m_holding) {
        HeldCall& c = nextHeld(HeldCall::Triangles);
        c.texture = texture;
        c.blend = blend;
        c.vertices.assign(v, v + vertexCount);
        c.indices.assign(idx, idx + indexCount);
        c.quads = indexCount / 6;
        m_heldQuads += c.quads;
        return;
    }
    m_device.drawTriangles(texture, blend, v, vertexCount, idx, indexCount);
}

void Renderer::sendFill(const Rect& px, Color4 color, BlendFunc blend, int quads) {
    if (m_inStaticPart) {
        const int kind = -1;
        hash(&kind, sizeof kind);
        hash(&px, sizeof px);
        hash(&color, sizeof color);
        hash(&blend, sizeof blend);
    }
    if (m_holding) {
        HeldCall& c = nextHeld(HeldCall::Fill);
        c.rect = px;
        c.color = color;
        c.blend = blend;
        c.quads = quads;
        m_heldQuads += c.quads;
        return;
    }
    m_device.fillRect(px, color, blend);
}

void Renderer::sendClip(const Rect* px) {
    m_sentClip = px ? std::optional<Rect>(*px) : std::nullopt;
    if (m_inStaticPart) {
        const int kind = px ? -2 : -3;
        hash(&kind, sizeof kind);
        if (px)
            hash(px, sizeof *px);
    }
    if (m_holding) {
        HeldCall& c = nextHeld(px ? HeldCall::Clip : HeldCall::NoClip);
        if (px)
            c.rect = *px;
        return;
    }
    m_device.setClip(px);
}

Renderer::HeldCall& Renderer::nextHeld(HeldCall::Kind kind) {
    if (m_heldCount == m_held.size())
        m_held.emplace_back();
    HeldCall& c = m_held[m_heldCount++];
    c.kind = kind;
    c.quads = 0;
    return c;
}

void Renderer::dropHeld() {
    m_heldCount = 0;
    m_heldQuads = 0;
    m_staticEnd.reset(); // what it ended is gone
}

void Renderer::hideBeneath(const Rect& px, BlendFunc blend) {
    if (!(blend == BlendFunc::opaque()) || !m_clips.empty())
        return;
    const float w = static_cast<float>(m_device.width()), h = static_cast<float>(m_device.height());
    if (px.minX() > 0 || px.minY() > 0 || px.maxX() < w || px.maxY() < h)
        return;
    // Unblended over the whole output: nothing drawn before it shows.
    const int hidden = m_heldQuads + static_cast<int>(m_indices.size() / 6);
    m_quads -= hidden;
    m_skipped += hidden;
    m_vertices.clear();
    m_indices.clear();
    dropHeld();
    // The device may still be clipped by a call sent before.
    nextHeld(HeldCall::NoClip);
}

void Renderer::replay(size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, m_heldCount); ++i) {
        const HeldCall& c = m_held[i];
        switch (c.kind) {
        case HeldCall::Triangles:
            m_device.drawTriangles(c.texture, c.blend, c.vertices.data(), static_cast<int>(c.vertices.size()),
                                   c.indices.data(), static_cast<int>(c.indices.size()));
            break;
        case HeldCall::Fill:
            m_device.fillRect(c.rect, c.color, c.blend);
            break;
        case HeldCall::Clip:
            m_device.setClip(&c.rect);
            break;
        case HeldCall::NoClip:
            m_device.setClip(nullptr);
            break;
        }
    }
}

void Renderer::flush() {
    if (m_indices.empty())
        return;
    sendTriangles(m_texture, m_blend, m_vertices.data(), static_cast<int>(m_vertices.size()),
                  m_indices.data(), static_cast<int>(m_indices.size()));
    ++m_drawCalls;
    m_vertices.clear();
    m_indices.clear();
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color4 color,
                        BlendFunc blend, bool opaqueTexels) {
    const Color4 colors[4] = {color, color, color, color};
    draw(texture, corners, uv, colors, blend, opaqueTexels);
}

void Renderer::drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Color4 colors[4],
                        BlendFunc blend) {
    draw(texture, corners, uv, colors, blend, false);
}

void Renderer::draw(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Color4 colors[4],
                    BlendFunc blend, bool opaqueTexels) {
    if (!m_drawEverything && leavesFrameAlone(colors, blend)) {
        ++m_skipped;
        return;
    }
    int id = texture ? texture->deviceId(m_device) : 0;
    if (texture && id == 0)
        return;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = m_view.apply(corners[i]);

    if (!m_drawEverything && !texture && blend == BlendFunc::normal() && sameColour(colors)) {
        // A solid rectangle on whole pixels: a fill, unblended when opaque.
        if (auto box = uprightRect(p); box && onWholePixels(*box)) {
            const BlendFunc fillBlend = colors[0].a == 255 ? BlendFunc::opaque() : blend;
            hideBeneath(*box, fillBlend);
            flush();
            sendFill(*box, colors[0], fillBlend);
            ++m_drawCalls;
            ++m_quads;
            return;
        }
    }
    if (!m_drawEverything && blend == BlendFunc::normal() && sameColour(colors) && colors[0].a == 255) {
        // Opaque: what lies beneath does not matter, so no blending.
        if (auto box = uprightRect(p)) {
            // A picture cut from a sheet only when drawn texel for pixel: a
            // scaled copy may take in the texels around it.
            if (!texture || texture->isOpaque() || (opaqueTexels && oneToOne(*box, uv, *texture)))
                blend = BlendFunc::opaque();
        }
    }

    if (!m_drawEverything)
        if (auto box = uprightRect(p))
            hideBeneath(*box, blend);
    if (id != m_texture || !(blend == m_blend)) {
        flush();
        m_texture = id;
        m_blend = blend;
    }
    int base = static_cast<int>(m_vertices.size());
    for (int i = 0; i < 4; ++i)
        m_vertices.push_back(
            {p[i].x, p[i].y, uv[i].x, uv[i].y, colors[i].r, colors[i].g, colors[i].b, colors[i].a});
    const int quad[6] = {0, 1, 2, 2, 1, 3};
    for (int q : quad)
        m_indices.push_back(base + q);
    ++m_quads;
}

// Each entry is already cut by the one below it, so the top alone is the whole clip and popClip()
// need only apply the new top. An outer span of 0 to 100 and an inner one of 50 to 150 store 50 to
// 100.
void Renderer::pushClip(const Rect& world) {
    Rect px = transformRect(world, m_view);
    if (!m_clips.empty())
        px = px.intersection(m_clips.back());
    // Quads still waiting were drawn under the old clip and must reach the device before it
    // changes.
    flush();
    m_clips.push_back(px);
    applyClip();
}

void Renderer::popClip() {
    if (m_clips.empty())
        return;
    flush();
    m_clips.pop_back();
    applyClip();
}

void Renderer::coverOutside(const Rect& world, Color4 color) {
    flush();
    const Rect px = transformRect(world, m_view);
    const float w = static_cast<float>(m_device.width()), h = static_cast<float>(m_device.height());
    const float x0 = std::clamp(std::round(px.minX()), 0.0f, w),
                x1 = std::clamp(std::round(px.maxX()), x0, w);
    const float y0 = std::clamp(std::round(px.minY()), 0.0f, h),
                y1 = std::clamp(std::round(px.maxY()), y0, h);
    color.a = 255;
    sendClip(nullptr);
    const Rect bars[4] = {Rect(0, 0, w, y0), Rect(0, y1, w, h - y1), Rect(0, y0, x0, y1 - y0),
                          Rect(x1, y0, w - x1, y1 - y0)};
    for (const Rect& bar : bars)
        if (bar.size.width > 0 && bar.size.height > 0) {
            sendFill(bar, color, BlendFunc::opaque(), 0);
            ++m_drawCalls;
        }
    applyClip();
}

void Renderer::applyClip() {
    sendClip(m_clips.empty() ? nullptr : &m_clips.back());
}

} // namespace eng
