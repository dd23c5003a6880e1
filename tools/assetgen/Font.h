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
    // wordSpaceEm > 0 widens the word space (and the no-break space) to at
    // least that many ems, in the outlines' own metrics, so every consumer
    // of the face (the file the game reads, its bitmap fonts, the images
    // drawn here) spaces words alike.
    explicit Font(std::string path, double wordSpaceEm = 0);

    bool ok() const { return m_ok; }
    const std::string& path() const { return m_path; }
    // The font file as read (and widened); written out for the game.
    const std::vector<unsigned char>& bytes() const { return m_data; }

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
    // Sets a glyph's advance in the horizontal metrics and mends the
    // checksums; false if the file does not allow it.
    bool setAdvance(int glyph, int units);

    std::string m_path;
    std::vector<unsigned char> m_data;
    stbtt_fontinfo m_info{};
    bool m_ok = false;
    int m_ascent = 0, m_descent = 0, m_lineGap = 0, m_capHeight = 0;
};

} // namespace gen
