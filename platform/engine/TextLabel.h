#pragma once
// A TrueType text label: the text is laid out (kerning, '\n' lines, each
// line aligned within the widest) and drawn into a texture whenever the text,
// font or size changes. Centre anchor; content size is the laid-out size.
// Drawn white glyphs tinted by the node colour, with the node opacity.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/internal/TextBitmap.h" // TextAlign

namespace eng {

class TrueTypeFont;

enum class VerticalAlign { Top, Center, Bottom };

class TextLabel : public Node {
  public:
    static RefPtr<TextLabel> create(const std::string& text, const std::string& fontFile, float fontSize,
                                    TextAlign align = TextAlign::Center);
    bool init(const std::string& text, const std::string& fontFile, float fontSize, TextAlign align);
    using Node::init;

    void setText(const std::string& text);
    const std::string& text() const { return m_text; }
    void setFontSize(float size);
    float fontSize() const { return m_fontSize; }
    void setFontFile(const std::string& fontFile);
    const std::string& fontFile() const { return m_fontFile; }
    void setAlignment(TextAlign align);
    TextAlign alignment() const { return m_align; }
    // Without a fixed box a label is exactly as tall as its text, so this is
    // only remembered.
    void setVerticalAlignment(VerticalAlign align) { m_valign = align; }
    VerticalAlign verticalAlignment() const { return m_valign; }

    // The rendered text (null when empty or the font is missing).
    Texture* texture() const { return m_texture.get(); }

    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

  private:
    void rebuild();

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize = 0;
    TextAlign m_align = TextAlign::Center;
    VerticalAlign m_valign = VerticalAlign::Top;
    std::shared_ptr<const TrueTypeFont> m_font;
    RefPtr<Texture> m_texture;
};

} // namespace eng
