#pragma once
// A label drawn from a bitmap font (.fnt and its page images): one quad per
// glyph, tinted by the node colour. Centre anchor; content size is the
// widest line's advance by the number of lines times the line height.
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"
#include "engine/internal/TextBitmap.h" // TextAlign

namespace eng {

struct FntData;

class BitmapLabel : public Node {
  public:
    static RefPtr<BitmapLabel> create(const std::string& text, const std::string& fntFile);
    bool init(const std::string& text, const std::string& fntFile);
    using Node::init;

    void setText(const std::string& text);
    const std::string& text() const { return m_text; }
    // How lines shorter than the widest sit (multi-line text).
    void setAlignment(TextAlign align);
    TextAlign alignment() const { return m_align; }
    const std::string& fntFile() const { return m_fntFile; }

    // One laid-out glyph: where it sits in the label (y up) and which part of
    // which page it shows (pixels, top-left origin).
    struct Glyph {
        int codePoint = 0;
        Rect quad;
        Rect source;
        int page = 0;
    };
    const std::vector<Glyph>& glyphs() const { return m_glyphs; }

    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

  private:
    void layout();

    std::string m_text;
    std::string m_fntFile;
    TextAlign m_align = TextAlign::Center;
    std::shared_ptr<const FntData> m_font;
    std::vector<RefPtr<Texture>> m_pages;
    std::vector<Glyph> m_glyphs;
};

} // namespace eng
