/*
 * Builds the frame records that tie a picture's name to its place in a texture.
 */
#include "engine/SpriteFrame.h"

namespace eng {

RefPtr<SpriteFrame> SpriteFrame::create(const RefPtr<Texture>& texture, Rect rect, bool rotated, Vec2 offset,
                                        Size originalSize, const std::string& name) {
    RefPtr<SpriteFrame> f(new SpriteFrame());
    f->texture = texture;
    f->rect = rect;
    f->rotated = rotated;
    f->offset = offset;
    // The fallback calls trimmedSize, which reads rect and rotated, so both must be set first: a
    // turned 20x50 rectangle gives an original size of 50x20.
    f->originalSize = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : f->trimmedSize();
    f->name = name;
    f->opaque = texture && texture->isOpaqueIn(rect);
    return f;
}

RefPtr<SpriteFrame> SpriteFrame::createWithTexture(const RefPtr<Texture>& texture, const std::string& name) {
    if (!texture)
        return nullptr;
    return create(texture,
                  Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                  false, {}, {}, name);
}

} // namespace eng
