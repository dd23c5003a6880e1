#pragma once
// A TrueType font and the text rasteriser built on it.
//
//   auto font = eng::TrueTypeFont::load("imagine_font.ttf");   // cached by file
//   if (font) {
//       eng::TextBitmap bmp = font->rasterize("LEVEL 1\nGO", 26, eng::TextAlign::Center);
//       upload(bmp.alpha.data(), bmp.width, bmp.height);       // white, alpha = coverage
//   }
//
// `size` is the em size in pixels (what "size 26" means for a label), so a
// line is usually a little taller than `size`. Text is UTF-8, '\n' starts a
// new line, '\r' is ignored and a tab reads as a space. Kerning from the
// font's kern or GPOS table is applied between neighbouring glyphs.
#include "engine/internal/TextBitmap.h"
#include "engine/resources/ResourcePath.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class TrueTypeFont {
  public:
    // nullptr when the bytes are not a TrueType font whose tables all check
    // out (see FontTables); `why` then says what is wrong.
    static std::shared_ptr<const TrueTypeFont> fromBytes(std::vector<unsigned char> bytes,
                                                         std::string* why = nullptr);
    // Reads a resource once per full path and keeps it; a missing or unusable
    // file is reported through `res` as a "font" (with the reason) and gives nullptr.
    static std::shared_ptr<const TrueTypeFont> load(std::string_view name,
                                                    ResourcePath& res = ResourcePath::shared());

    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    // Whether the font has its own glyph for a code point (others draw as the missing-glyph box).
    bool hasGlyph(char32_t codePoint) const;

    // Lays out and draws `utf8`: each line aligned within the widest one.
    // Empty text, or a size <= 0, gives a 0 x 0 bitmap with `lines` 0 (metrics
    // still filled in for a positive size). A size above kMaxSize, or a text
    // too large to draw, gives a 0 x 0 bitmap and a log line. A glyph whose
    // outline is damaged is drawn empty (logged once per font).
    static constexpr float kMaxSize = 2048;
    TextBitmap rasterize(std::string_view utf8, float size, TextAlign align = TextAlign::Left) const;

  private:
    struct Impl;
    explicit TrueTypeFont(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace eng
