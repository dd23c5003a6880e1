/*
 * Turns one font face at one pixel size into a packed page of white glyphs and the text that
 * locates them. All the work happens in render(): it measures the glyphs, packs their cells, draws
 * them in one fill, then writes metrics and kerning from the same measurements. The page,
 * description and glyph count are stored only on the way to success, so read them after render()
 * has returned true.
 */
#include "BitmapFontWriter.h"

#include "Canvas.h"

#include <stb_rect_pack.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace gen {

namespace {

// Clear pixels on each side of a glyph's ink. Cell size, drawing position and written offsets all
// include it, so they must change together.
constexpr int pad = 2;

struct Glyph {
    int codepoint, index;
    int x0, y0, x1, y1; // ink box in pixels around the pen, y down
    int advance;
    int x = 0, y = 0; // place on the page
    // An ink box from 1 to 9 gives 8 + 2 * 2 = 12. A glyph without ink gives 0, which later marks
    // it as having nothing to draw.
    int w() const { return x1 > x0 ? x1 - x0 + 2 * pad : 0; }
    int h() const { return y1 > y0 ? y1 - y0 + 2 * pad : 0; }
};

} // namespace

// The font is held by reference and must outlive the writer.
BitmapFontWriter::BitmapFontWriter(const Font& font, double px, std::string face, std::string pageName,
                                   int raise)
    : m_font(font), m_px(px), m_raise(raise), m_face(std::move(face)), m_pageName(std::move(pageName)) {}

bool BitmapFontWriter::render() {
    const stbtt_fontinfo& info = m_font.info();
    const float scale = static_cast<float>(m_font.scale(m_px));
    std::vector<int> codepoints;
    for (int c = 32; c <= 126; ++c)
        codepoints.push_back(c);
    codepoints.push_back(0x2019); // the typographic apostrophe of the game's texts

    std::vector<Glyph> glyphs;
    for (int cp : codepoints) {
        const int g = m_font.glyphIndex(cp);
        // Index 0 means the face lacks the character, which is then left out. The space stays
        // regardless, since its advance is still needed.
        if (g == 0 && cp != 32)
            continue;
        Glyph gl{cp, g, 0, 0, 0, 0, 0};
        stbtt_GetGlyphBitmapBox(&info, g, scale, scale, &gl.x0, &gl.y0, &gl.x1, &gl.y1);
        int adv, lsb;
        stbtt_GetGlyphHMetrics(&info, g, &adv, &lsb);
        gl.advance = static_cast<int>(std::lround(adv * scale));
        glyphs.push_back(gl);
    }

    // Smallest power-of-two page (twice as wide as tall at most) that holds them.
    int pageW = 0, pageH = 0;
    for (int w = 64; w <= 2048 && !pageW; w *= 2) {
        // Tries 64 x 32, 64 x 64, 128 x 64 and so on up to 2048 x 2048. With as many nodes as the
        // page is wide, the packer cannot run out of them.
        for (int h : {w / 2, w}) {
            std::vector<stbrp_node> nodes(static_cast<size_t>(w));
            stbrp_context ctx;
            stbrp_init_target(&ctx, w, h, nodes.data(), w);
            std::vector<stbrp_rect> rects(glyphs.size());
            for (size_t i = 0; i < glyphs.size(); ++i)
                rects[i] = {static_cast<int>(i), glyphs[i].w() + 1, glyphs[i].h() + 1, 0, 0, 0};
            if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())))
                continue;
            for (const stbrp_rect& r : rects) {
                glyphs[static_cast<size_t>(r.id)].x = r.x;
                glyphs[static_cast<size_t>(r.id)].y = r.y;
            }
            pageW = w;
            pageH = h;
            break;
        }
    }
    if (!pageW)
        return false;

    Canvas canvas(pageW, pageH);
    cairo_t* cr = canvas.cr();
    canvas.setColor(rgb(255, 255, 255));
    for (const Glyph& g : glyphs) {
        if (!g.w())
            continue;
        // The pen goes where the ink starts pad pixels inside the cell: with x = 10 and x0 = -1
        // the pen is at 13 and the ink begins at 12.
        m_font.appendGlyph(cr, g.index, scale, g.x + pad - g.x0, g.y + pad - g.y0);
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    m_page = canvas.pixmap();

    int ascent, descent, lineGap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    // Lowering base raises every glyph without touching the line height. With an ascent of 30 and
    // a raise of 2, base is 28, and a glyph with y0 = -20 gets yoffset 6 instead of 8.
    const int base = static_cast<int>(std::lround(ascent * scale)) - m_raise;
    // The descent is negative below the baseline, so subtracting it adds to the height.
    const int lineHeight = static_cast<int>(std::lround((ascent - descent + lineGap) * scale));
    std::ostringstream o;
    o << "info face=\"" << m_face << "\" size=" << std::lround(m_px)
      << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n";
    o << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageW << " scaleH=" << pageH
      << " pages=1 packed=0\n";
    o << "page id=0 file=\"" << m_pageName << "\"\n";
    o << "chars count=" << glyphs.size() << "\n";
    for (const Glyph& g : glyphs) {
        const bool ink = g.w() > 0;
        o << "char id=" << g.codepoint << " x=" << (ink ? g.x : 0) << " y=" << (ink ? g.y : 0)
          << " width=" << g.w() << " height=" << g.h() << " xoffset=" << (ink ? g.x0 - pad : 0)
          << " yoffset=" << (ink ? base + g.y0 - pad : 0) << " xadvance=" << g.advance << " page=0 chnl=15\n";
    }
    // Kerning lines are collected apart because their count has to be written before them. Pairs
    // are ordered, and those that round to zero pixels are dropped.
    std::ostringstream k;
    int kerns = 0;
    for (const Glyph& a : glyphs)
        for (const Glyph& b : glyphs) {
            const int amount =
                static_cast<int>(std::lround(stbtt_GetGlyphKernAdvance(&info, a.index, b.index) * scale));
            if (amount == 0)
                continue;
            k << "kerning first=" << a.codepoint << " second=" << b.codepoint << " amount=" << amount << "\n";
            ++kerns;
        }
    if (kerns)
        o << "kernings count=" << kerns << "\n" << k.str();
    m_fnt = o.str();
    m_count = static_cast<int>(glyphs.size());
    return true;
}

} // namespace gen
