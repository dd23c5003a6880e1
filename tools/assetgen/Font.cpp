/*
 * Loads a TrueType file into memory, lets stb_truetype parse it in place, and walks UTF-8 text
 * glyph by glyph to measure it or to add its outlines to a Cairo path. The parser keeps a pointer
 * into m_data, so the buffer must not be resized once the constructor has set it up. setAdvance()
 * changes bytes inside that buffer, which keeps later measuring, drawing and bytes() in agreement.
 * width() and appendPath() step by the same kerning and advances, so text takes up the width it
 * was measured at.
 */
#include "Font.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace gen {

namespace {

int be16(const unsigned char* p) {
    return p[0] << 8 | p[1];
}
uint32_t be32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}
void put16(unsigned char* p, unsigned v) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
void put32(unsigned char* p, uint32_t v) {
    put16(p, v >> 16);
    put16(p + 2, v & 0xFFFF);
}
// The sum of big-endian words over [from, from + length), padded with zeros.
uint32_t checksum(const std::vector<unsigned char>& d, size_t from, size_t length) {
    uint32_t sum = 0;
    // Each word starts out as zeros, so a table of 6 bytes adds its last two as the high half of a
    // second word.
    for (size_t i = 0; i < length; i += 4) {
        unsigned char w[4] = {0, 0, 0, 0};
        for (size_t k = 0; k < 4 && from + i + k < d.size() && i + k < length; ++k)
            w[k] = d[from + i + k];
        sum += be32(w);
    }
    return sum;
}

} // namespace

Font::Font(std::string path, double wordSpaceEm) : m_path(std::move(path)) {
    std::ifstream in(m_path, std::ios::binary);
    m_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (m_data.empty())
        return;
    // Any early return leaves m_ok false, which is how callers learn that the face is unusable.
    if (!stbtt_InitFont(&m_info, m_data.data(), stbtt_GetFontOffsetForIndex(m_data.data(), 0)))
        return;
    if (wordSpaceEm > 0) {
        // unitsPerEm sits 18 bytes into the head table; with 1000 units, 0.3 em comes to 300.
        const int unitsPerEm = be16(m_data.data() + m_info.head + 18);
        const int wanted = static_cast<int>(wordSpaceEm * unitsPerEm + 0.5);
        for (int cp : {0x20, 0xA0}) {
            int glyph = glyphIndex(cp), advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&m_info, glyph, &advance, &bearing);
            // Glyph 0 means the face lacks the character, and a space that is already wide enough
            // keeps its advance.
            if (glyph != 0 && advance < wanted)
                setAdvance(glyph, wanted);
        }
    }
    stbtt_GetFontVMetrics(&m_info, &m_ascent, &m_descent, &m_lineGap);
    int x0, y0, x1, y1;
    // The top of a capital H gives the cap height; a face without one falls back to 70% of the
    // ascent.
    m_capHeight = stbtt_GetCodepointBox(&m_info, 'H', &x0, &y0, &x1, &y1) ? y1 : m_ascent * 7 / 10;
    m_ok = true;
}

bool Font::setAdvance(int glyph, int units) {
    unsigned char* d = m_data.data();
    const int longMetrics = be16(d + m_info.hhea + 34);
    // Past the long metrics every glyph shares the last advance.
    if (glyph >= longMetrics || m_data.size() < 12)
        return false;
    // Each long metric is four bytes with the advance first, so the side bearing after it stays as
    // it was.
    put16(d + m_info.hmtx + 4 * glyph, static_cast<unsigned>(units));

    const int tables = be16(d + 4);
    size_t headAt = 0;
    for (int t = 0; t < tables; ++t) {
        unsigned char* record = d + 12 + 16 * t;
        const uint32_t offset = be32(record + 8), length = be32(record + 12);
        // The table directory stores a checksum for each table, and the one for hmtx has just gone
        // stale.
        if (static_cast<int>(offset) == m_info.hmtx)
            put32(record + 4, checksum(m_data, offset, length));
        if (static_cast<int>(offset) == m_info.head)
            headAt = offset;
    }
    if (headAt) {
        // The whole file sums to a fixed value once head's adjustment is in.
        put32(d + headAt + 8, 0);
        put32(d + headAt + 8, 0xB1B0AFBAu - checksum(m_data, 0, m_data.size()));
    }
    return true;
}

double Font::scale(double px) const {
    return stbtt_ScaleForMappingEmToPixels(&m_info, static_cast<float>(px));
}

bool Font::hasGlyph(int codepoint) const {
    return glyphIndex(codepoint) != 0;
}

int Font::glyphIndex(int codepoint) const {
    return stbtt_FindGlyphIndex(&m_info, codepoint);
}

std::vector<int> Font::codepoints(std::string_view s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow: 0xC3 0xA9 keeps 3 from the first, then (3 <<
        // 6) | 0x29 gives 233. Text cut off in mid-character yields the bits read so far.
        int cp = c, extra = 0;
        if (c >= 0xF0)
            cp = c & 0x07, extra = 3;
        else if (c >= 0xE0)
            cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0)
            cp = c & 0x1F, extra = 1;
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

double Font::width(double px, std::string_view utf8) const {
    const double s = scale(px);
    double w = 0;
    int prev = 0;
    for (int cp : codepoints(utf8)) {
        int g = glyphIndex(cp);
        // Kerning needs a pair, so it is skipped for the first glyph and after glyph 0.
        if (prev)
            w += stbtt_GetGlyphKernAdvance(&m_info, prev, g) * s;
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&m_info, g, &adv, &lsb);
        w += adv * s;
        prev = g;
    }
    return w;
}

void Font::appendGlyph(cairo_t* cr, int glyph, double s, double x, double baseline) const {
    stbtt_vertex* v = nullptr;
    int n = stbtt_GetGlyphShape(&m_info, glyph, &v);
    double cx = 0, cy = 0; // current point in font units
    auto X = [&](double fx) { return x + fx * s; };
    // Font units grow upwards while Cairo's y grows downwards, hence the minus.
    auto Y = [&](double fy) { return baseline - fy * s; };
    for (int i = 0; i < n; ++i) {
        const stbtt_vertex& p = v[i];
        switch (p.type) {
        case STBTT_vmove:
            // Ends the previous contour before a new one starts; the last one is closed after the
            // loop.
            cairo_close_path(cr);
            cairo_move_to(cr, X(p.x), Y(p.y));
            break;
        case STBTT_vline:
            cairo_line_to(cr, X(p.x), Y(p.y));
            break;
        case STBTT_vcurve: {
            // Quadratic to cubic.
            double c1x = cx + 2.0 / 3.0 * (p.cx - cx), c1y = cy + 2.0 / 3.0 * (p.cy - cy);
            // With start 0, control 3 and end 6, the cubic's two controls land at 2 and 4.
            double c2x = p.x + 2.0 / 3.0 * (p.cx - p.x), c2y = p.y + 2.0 / 3.0 * (p.cy - p.y);
            cairo_curve_to(cr, X(c1x), Y(c1y), X(c2x), Y(c2y), X(p.x), Y(p.y));
            break;
        }
        case STBTT_vcubic:
            cairo_curve_to(cr, X(p.cx), Y(p.cy), X(p.cx1), Y(p.cy1), X(p.x), Y(p.y));
            break;
        }
        cx = p.x;
        cy = p.y;
    }
    cairo_close_path(cr);
    stbtt_FreeShape(&m_info, v);
}

void Font::appendPath(cairo_t* cr, double px, std::string_view utf8, double x, double baseline) const {
    const double s = scale(px);
    int prev = 0;
    for (int cp : codepoints(utf8)) {
        int g = glyphIndex(cp);
        if (prev)
            x += stbtt_GetGlyphKernAdvance(&m_info, prev, g) * s;
        appendGlyph(cr, g, s, x, baseline);
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&m_info, g, &adv, &lsb);
        x += adv * s;
        prev = g;
    }
}

} // namespace gen
