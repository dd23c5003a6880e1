#pragma once
// A TrueType face read with stb_truetype: measures text and turns it into
// Cairo paths, so images and bitmap fonts are drawn from the same outlines.
#include <cairo.h>
#include <stb_truetype.h>

#include <string>
#include <string_view>
#include <vector>

namespace gen {

class Font {
  public:
    explicit Font(std::string path);

    bool ok() const { return m_ok; }
    const std::string& path() const { return m_path; }

    // Sizes are em sizes in pixels.
    double scale(double px) const;
    double ascent(double px) const { return m_ascent * scale(px); }
    double descent(double px) const { return m_descent * scale(px); } // negative
    double lineGap(double px) const { return m_lineGap * scale(px); }
    double capHeight(double px) const { return m_capHeight * scale(px); }
    double width(double px, std::string_view utf8) const;
    bool hasGlyph(int codepoint) const;
    int glyphIndex(int codepoint) const;
    const stbtt_fontinfo& info() const { return m_info; }

    // Adds the outlines of `utf8` with its baseline at y (y grows downwards).
    void appendPath(cairo_t* cr, double px, std::string_view utf8, double x, double baseline) const;
    void appendGlyph(cairo_t* cr, int glyph, double s, double x, double baseline) const;

    static std::vector<int> codepoints(std::string_view utf8);

  private:
    std::string m_path;
    std::vector<unsigned char> m_data;
    stbtt_fontinfo m_info{};
    bool m_ok = false;
    int m_ascent = 0, m_descent = 0, m_lineGap = 0, m_capHeight = 0;
};

} // namespace gen
