/*
 * Shows one SpriteFrame, a rectangle of a texture, as a single quad. The create functions differ
 * only in how they find the frame; setFrame() stores it and gives the node the frame's untrimmed
 * size. draw() then places the trimmed picture inside that box, picks texture coordinates for
 * rotation and flips, and passes the quad to the renderer. A sprite without a frame is valid: it
 * has no size and draws nothing.
 */
#include "engine/Sprite.h"

#include <utility>

#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"

namespace eng {

namespace {
// Runs the given init step on a new sprite and returns null if it reports failure; the sprite is
// then freed with its last reference.
template <class F> RefPtr<Sprite> build(F&& initialise) {
    RefPtr<Sprite> s(new Sprite());
    if (!initialise(*s))
        return nullptr;
    return s;
}
} // namespace

RefPtr<Sprite> Sprite::create() {
    return build([](Sprite& s) { return s.init(); });
}
RefPtr<Sprite> Sprite::create(const std::string& imageFile) {
    return build([&](Sprite& s) { return s.initWithFile(imageFile); });
}
RefPtr<Sprite> Sprite::createWithFrameName(const std::string& frameName) {
    return build([&](Sprite& s) { return s.initWithFrameName(frameName); });
}
RefPtr<Sprite> Sprite::createWithFrame(SpriteFrame* frame) {
    return build([&](Sprite& s) { return s.initWithFrame(frame); });
}
RefPtr<Sprite> Sprite::createWithTexture(const RefPtr<Texture>& texture, Rect rectPx) {
    return build([&](Sprite& s) { return s.initWithTexture(texture, rectPx); });
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// A plain image and a sheet frame are looked up alike, so an image file name
// that a loaded sheet also holds shows the sheet's copy.
bool Sprite::initWithFile(const std::string& imageFile) {
    return initWithFrame(SpriteFrameCache::instance().frame(imageFile));
}

bool Sprite::initWithFrameName(const std::string& frameName) {
    return initWithFrame(SpriteFrameCache::instance().frame(frameName));
}

// Succeeds even for a null frame, so a name the cache does not find gives an empty sprite, not a
// null one.
bool Sprite::initWithFrame(SpriteFrame* frame) {
    init();
    setFrame(frame);
    return true;
}

bool Sprite::initWithTexture(const RefPtr<Texture>& texture, Rect rectPx) {
    init();
    if (!texture)
        return true;
    // An empty rectangle stands for the whole texture.
    if (rectPx.size.width <= 0 || rectPx.size.height <= 0)
        rectPx = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    setFrame(SpriteFrame::create(texture, rectPx, false, {}, {}, texture->name()).get());
    return true;
}

void Sprite::setFrame(SpriteFrame* frame) {
    m_frame = frame;
    setContentSize(frame ? frame->originalSize : Size());
}

bool Sprite::setFrameByName(const std::string& frameName) {
    SpriteFrame* f = SpriteFrameCache::instance().frame(frameName);
    // An unknown name keeps the current picture, unlike setFrame() with null, which removes it.
    if (!f)
        return false;
    setFrame(f);
    return true;
}

void Sprite::setTextureRect(Rect rectPx) {
    if (!m_frame)
        return;
    // Builds a new frame on the same texture instead of changing the current one, which other
    // sprites may be showing.
    setFrame(SpriteFrame::create(m_frame->texture, rectPx, false, {}, {}, m_frame->name).get());
}

void Sprite::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    if (!m_frame || !m_frame->texture)
        return;
    const SpriteFrame& f = *m_frame;
    Texture& tex = *f.texture;
    if (tex.width() <= 0 || tex.height() <= 0)
        return;

    // The trimmed picture sits in the untrimmed box shifted by the offset.
    Size box = f.originalSize;
    Size trimmed = f.trimmedSize();
    // The offset is measured from the box centre, so a flip only changes its sign. With a 100 wide
    // box, a 60 wide picture and offset 10, x runs from 30 to 90, or from 10 to 70 when flipped.
    float offX = m_flipX ? -f.offset.x : f.offset.x;
    float offY = m_flipY ? -f.offset.y : f.offset.y;
    float x0 = box.width / 2 + offX - trimmed.width / 2;
    float y0 = box.height / 2 + offY - trimmed.height / 2;
    float x1 = x0 + trimmed.width, y1 = y0 + trimmed.height;
    const Vec2 corners[4] = {toWorld.apply({x0, y0}), toWorld.apply({x1, y0}), toWorld.apply({x0, y1}),
                             toWorld.apply({x1, y1})};

    // Pixels become fractions of the texture: 64 to 128 on a width of 256 gives 0.25 to 0.5. v
    // grows downwards, so b is the lower edge.
    float l = f.rect.minX() / tex.width(), rt = f.rect.maxX() / tex.width();
    float t = f.rect.minY() / tex.height(), b = f.rect.maxY() / tex.height();
    // Corners bottom-left, bottom-right, top-left, top-right. A rotated frame
    // is stored turned clockwise: its left edge runs along the stored top.
    Vec2 uv[4];
    if (f.rotated) {
        uv[0] = {l, t};
        uv[1] = {l, b};
        uv[2] = {rt, t};
        uv[3] = {rt, b};
    } else {
        uv[0] = {l, b};
        uv[1] = {rt, b};
        uv[2] = {l, t};
        uv[3] = {rt, t};
    }
    // Swapped after the rotation is settled, so a flip mirrors the picture as seen and not as
    // stored in the sheet.
    if (m_flipX) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (m_flipY) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    Color3 c = getColor();
    // f.opaque vouches only for this frame's texels, which lets the renderer skip blending at full
    // opacity even if the rest of the sheet is transparent.
    r.drawQuad(&tex, corners, uv, Color4(c.r, c.g, c.b, opacity), getBlendFunc(), f.opaque);
}

} // namespace eng
