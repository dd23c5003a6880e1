#pragma once
// A textured rectangle showing one sprite frame, tinted by the node colour.
// Centre anchor; content size is the frame's original size. A sprite whose
// image or frame is missing is empty: size 0, nothing drawn.
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
  public:
    static RefPtr<Sprite> create();
    static RefPtr<Sprite> create(const std::string& imageFile);
    static RefPtr<Sprite> createWithFrameName(const std::string& frameName);
    static RefPtr<Sprite> createWithFrame(SpriteFrame* frame);
    // rectPx: texture pixels, top-left origin; empty = the whole texture.
    static RefPtr<Sprite> createWithTexture(const RefPtr<Texture>& texture, Rect rectPx = {});

    // Initialisers for subclasses' two-phase creation. They return true even
    // when the resource is missing (the sprite is then empty).
    bool init() override;
    bool initWithFile(const std::string& imageFile);
    bool initWithFrameName(const std::string& frameName);
    bool initWithFrame(SpriteFrame* frame);
    bool initWithTexture(const RefPtr<Texture>& texture, Rect rectPx = {});

    // Shows another frame; the content size follows it. null empties the sprite.
    void setFrame(SpriteFrame* frame);
    // false (and nothing changes) when no such frame exists.
    bool setFrameByName(const std::string& frameName);
    SpriteFrame* frame() const { return m_frame.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return m_frame.get() == frame; }
    Texture* texture() const { return m_frame ? m_frame->texture.get() : nullptr; }

    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    // Shows part of the current texture (pixels, top-left origin, unrotated).
    void setTextureRect(Rect rectPx);

    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

  private:
    RefPtr<SpriteFrame> m_frame;
    bool m_flipX = false, m_flipY = false;
};

} // namespace eng
