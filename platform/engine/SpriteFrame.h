#pragma once
// A picture inside a texture: the stored rectangle (texture pixels, top-left
// origin), whether it is stored turned 90 degrees clockwise, and how it sits
// in its untrimmed original (offset of the trimmed centre, y up).
#include <string>

#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Types.h"

namespace eng {

class SpriteFrame : public Ref {
  public:
    // rect: the stored area; when rotated its width and height are those of
    // the stored (turned) picture. originalSize {0,0} means the unrotated rect size.
    static RefPtr<SpriteFrame> create(const RefPtr<Texture>& texture, Rect rect, bool rotated = false,
                                      Vec2 offset = {}, Size originalSize = {}, const std::string& name = {});
    // The whole texture as one frame.
    static RefPtr<SpriteFrame> createWithTexture(const RefPtr<Texture>& texture,
                                                 const std::string& name = {});

    // The trimmed picture's size as shown (rect size, swapped back when rotated).
    Size trimmedSize() const { return rotated ? Size(rect.size.height, rect.size.width) : rect.size; }

    RefPtr<Texture> texture;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::string name;
    // Every pixel of the stored rectangle is opaque (known when the frame
    // is made while the texture's pixels are in memory).
    bool opaque = false;
};

} // namespace eng
