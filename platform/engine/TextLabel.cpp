/*
 * Turns text into a textured quad. Each setter that changes the layout ends in rebuild, which
 * rasterizes the string, refreshes the texture and sets the content size; draw then only maps that
 * texture onto the node's rectangle. Setters given the current value return early, which spares a
 * rasterization.
 */
#include "engine/TextLabel.h"

#include <cmath>

#include "engine/Renderer.h"
#include "engine/internal/TrueTypeFont.h"

namespace eng {

namespace {
// White glyphs, the coverage in alpha.
std::vector<uint8_t> whiteGlyphs(const TextBitmap& bmp) {
    // Every byte starts at 255, so only each fourth one, the alpha, has to be written; colour
    // comes from the tint at draw time.
    std::vector<uint8_t> rgba(static_cast<size_t>(bmp.width) * bmp.height * 4, 255);
    for (size_t i = 0; i < bmp.alpha.size(); ++i)
        rgba[i * 4 + 3] = bmp.alpha[i];
    return rgba;
}
} // namespace

RefPtr<TextLabel> TextLabel::create(const std::string& text, const std::string& fontFile, float fontSize,
                                    TextAlign align) {
    return makeRef<TextLabel>(text, fontFile, fontSize, align);
}

bool TextLabel::init(const std::string& text, const std::string& fontFile, float fontSize, TextAlign align) {
    setAnchorPoint({0.5f, 0.5f});
    m_text = text;
    m_fontFile = fontFile;
    m_fontSize = fontSize;
    m_align = align;
    // A missing font is logged by the loader; the label stays empty.
    m_font = TrueTypeFont::load(fontFile);
    rebuild();
    return true;
}

void TextLabel::setText(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    rebuild();
}

void TextLabel::setFontSize(float size) {
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    rebuild();
}

void TextLabel::setFontFile(const std::string& fontFile) {
    if (fontFile == m_fontFile)
        return;
    m_fontFile = fontFile;
    m_font = TrueTypeFont::load(fontFile);
    rebuild();
}

void TextLabel::setAlignment(TextAlign align) {
    if (align == m_align)
        return;
    m_align = align;
    rebuild();
}

// Leaves texture and content size in step: without a font both are empty, and without visible
// pixels there is no texture.
void TextLabel::rebuild() {
    if (!m_font) {
        m_texture = nullptr;
        setContentSize(Size());
        return;
    }
    TextBitmap bmp = m_font->rasterize(m_text, m_fontSize, m_align);
    if (bmp.width <= 0 || bmp.height <= 0) {
        // Empty text still takes one line's height, so blank lines stack.
        m_texture = nullptr;
        setContentSize(Size(0, std::ceil(bmp.ascent + bmp.descent)));
        return;
    }
    // The lines are laid out again should the render device be made anew.
    Texture::Source source = [font = m_font, text = m_text, size = m_fontSize, align = m_align] {
        TextBitmap again = font->rasterize(text, size, align);
        return ImageRows::fromPixels(again.width, again.height, whiteGlyphs(again));
    };
    // An existing texture is updated in place, so a pointer obtained from texture() stays good
    // from one non-empty text to the next.
    if (m_texture)
        m_texture->update(bmp.width, bmp.height, whiteGlyphs(bmp), std::move(source));
    else
        m_texture = Texture::createFromPixels(bmp.width, bmp.height, whiteGlyphs(bmp), "text:" + m_fontFile,
                                              std::move(source));
    setContentSize(Size(static_cast<float>(bmp.width), static_cast<float>(bmp.height)));
}

void TextLabel::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    if (!m_texture)
        return;
    Size s = getContentSize();
    const Vec2 corners[4] = {toWorld.apply({0, 0}), toWorld.apply({s.width, 0}), toWorld.apply({0, s.height}),
                             toWorld.apply({s.width, s.height})};
    // Texture rows run from the top while node y runs up, so the bottom corners take v = 1 and the
    // top ones v = 0.
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Color3 c = getColor();
    r.drawQuad(m_texture.get(), corners, uv, Color4(c.r, c.g, c.b, opacity), getBlendFunc());
}

} // namespace eng
