/*
 * Turns text into positioned glyph quads when it changes and draws the stored quads on request. A
 * new text or alignment reruns layout(), which reads the metrics of the parsed font, fills
 * m_glyphs and sets the content size. draw() only transforms those quads and looks up their page
 * textures. Parsed fonts are shared between labels through a cache.
 */
#include "engine/BitmapLabel.h"

#include <algorithm>
#include <map>

#include "engine/Renderer.h"
#include "engine/TextureCache.h"
#include "engine/internal/FntData.h"
#include "engine/internal/Utf8.h"

namespace eng {

namespace {
// Parsed fonts by full path: labels are made and rewritten often.
std::shared_ptr<const FntData> loadFont(const std::string& file) {
    // Entries live until the program ends. A failed load is not stored, so the next label with
    // that file tries again.
    static std::map<std::string, std::shared_ptr<const FntData>> fonts;
    std::string key = ResourcePath::shared().fullPath(file);
    if (auto it = fonts.find(key); it != fonts.end())
        return it->second;
    auto data = loadFnt(file);
    if (!data)
        return nullptr;
    auto font = std::make_shared<const FntData>(std::move(*data));
    fonts.emplace(key, font);
    return font;
}
} // namespace

RefPtr<BitmapLabel> BitmapLabel::create(const std::string& text, const std::string& fntFile) {
    return makeRef<BitmapLabel>(text, fntFile);
}

bool BitmapLabel::init(const std::string& text, const std::string& fntFile) {
    setAnchorPoint({0.5f, 0.5f});
    m_text = text;
    m_fntFile = fntFile;
    // A missing font or page is logged by its loader; the label stays empty.
    m_font = loadFont(fntFile);
    // A null page still takes its slot, because glyphs refer to pages by index; draw() skips it.
    if (m_font)
        for (const std::string& page : m_font->pages)
            m_pages.push_back(TextureCache::instance().get(page));
    layout();
    return true;
}

void BitmapLabel::setText(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    layout();
}

void BitmapLabel::setAlignment(TextAlign align) {
    if (align == m_align)
        return;
    m_align = align;
    layout();
}

void BitmapLabel::layout() {
    m_glyphs.clear();
    if (!m_font) {
        setContentSize(Size());
        return;
    }
    const FntData& font = *m_font;
    struct Line {
        size_t first, end;
        float width;
    };
    // Holds finished lines only, so inside the loop its size is the index of the line being laid
    // out.
    std::vector<Line> lines;
    // Pen positions first (y from the top of the label), alignment after.
    std::vector<float> tops;
    float pen = 0;
    int prev = -1;
    size_t lineStart = 0;
    for (char32_t cp : decodeUtf8(m_text)) {
        if (cp == '\r')
            continue;
        if (cp == '\n') {
            lines.push_back({lineStart, m_glyphs.size(), pen});
            lineStart = m_glyphs.size();
            pen = 0;
            prev = -1;
            continue;
        }
        // A character the font lacks takes no space, and prev stays, so its neighbours are kerned
        // as a pair.
        const FntGlyph* g = font.glyph(static_cast<int>(cp));
        if (!g)
            continue;
        if (prev >= 0)
            pen += static_cast<float>(font.kerning(prev, g->id));
        Glyph out;
        out.codePoint = g->id;
        // y stays 0 here: the real one needs the total height, known only after the last line.
        out.quad = Rect(pen + g->xoffset, 0, static_cast<float>(g->width), static_cast<float>(g->height));
        out.source = Rect(static_cast<float>(g->x), static_cast<float>(g->y), static_cast<float>(g->width),
                          static_cast<float>(g->height));
        out.page = g->page;
        m_glyphs.push_back(out);
        tops.push_back(static_cast<float>(lines.size() * font.lineHeight + g->yoffset));
        pen += static_cast<float>(g->xadvance);
        prev = g->id;
    }
    // The last line has no newline to close it. Empty text thus yields one line of width 0.
    lines.push_back({lineStart, m_glyphs.size(), pen});

    float width = 0;
    for (const Line& l : lines)
        width = std::max(width, l.width);
    float height = static_cast<float>(lines.size() * font.lineHeight);
    // Share of the spare width put on the left: beside a 100 wide line, a 60 wide one shifts 0, 20
    // or 40.
    const float share = m_align == TextAlign::Left ? 0.0f : m_align == TextAlign::Center ? 0.5f : 1.0f;
    for (const Line& l : lines) {
        float shift = (width - l.width) * share;
        for (size_t i = l.first; i < l.end; ++i) {
            Glyph& g = m_glyphs[i];
            g.quad.origin.x += shift;
            // Turns a distance from the top into a bottom edge with y up: height 60, top 34 and
            // glyph height 20 give 6.
            g.quad.origin.y = height - tops[i] - g.quad.size.height;
        }
    }
    setContentSize(Size(width, height));
}

void BitmapLabel::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    Color3 c = getColor();
    Color4 color(c.r, c.g, c.b, opacity);
    BlendFunc blend = getBlendFunc();
    for (const Glyph& g : m_glyphs) {
        if (g.page < 0 || static_cast<size_t>(g.page) >= m_pages.size() || !m_pages[g.page])
            continue;
        Texture* tex = m_pages[g.page].get();
        // Glyphs without area need no quad, and the texture size check prevents a division by zero
        // below.
        if (tex->width() <= 0 || tex->height() <= 0 || g.quad.size.width <= 0 || g.quad.size.height <= 0)
            continue;
        const Rect& q = g.quad;
        const Vec2 corners[4] = {toWorld.apply({q.minX(), q.minY()}), toWorld.apply({q.maxX(), q.minY()}),
                                 toWorld.apply({q.minX(), q.maxY()}), toWorld.apply({q.maxX(), q.maxY()})};
        float l = g.source.minX() / tex->width(), rt = g.source.maxX() / tex->width();
        float t = g.source.minY() / tex->height(), b = g.source.maxY() / tex->height();
        // Same corner order as above, bottom pair first. Image rows run downwards, so the bottom
        // corners take the larger v.
        const Vec2 uv[4] = {{l, b}, {rt, b}, {l, t}, {rt, t}};
        r.drawQuad(tex, corners, uv, color, blend);
    }
}

} // namespace eng
