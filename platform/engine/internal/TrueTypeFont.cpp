/*
 * Checks a font's tables, hands the bytes to stb_truetype and turns UTF-8 text into an 8-bit
 * coverage bitmap. Loading by name adds a cache over building from bytes, so a font found there is
 * neither read nor checked again. Rasterizing runs in two passes: the first places glyphs and
 * measures lines, which fixes the bitmap size, and the second draws them. Glyph indices come from
 * the checked tables, and an outline must pass the same tables before the rasteriser reads it.
 */
#include "engine/internal/TrueTypeFont.h"

#include "engine/Log.h"
#include "engine/internal/FontTables.h"
#include "engine/internal/Utf8.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stb_truetype.h>
#include <string>

namespace eng {

namespace {

// A label bigger than this is a bug in the caller, not a text to draw.
constexpr size_t kMaxPixels = size_t{1} << 26;
// Limits each side while it is still a double, so the later casts to int stay in range. The pixel
// limit applies as well: a bitmap 1048576 wide may be at most 64 high.
constexpr double kMaxSide = 1 << 20;

struct PlacedGlyph {
    int glyph;
    float x; // pen position from the line's left edge
};

struct LaidLine {
    std::vector<PlacedGlyph> glyphs;
    float width = 0;
};

} // namespace

// `tables` and `info` both point into `data`, so its bytes must not be replaced or resized once
// they are set up.
struct TrueTypeFont::Impl {
    std::vector<unsigned char> data;
    std::optional<FontTables> tables; // over `data`
    stbtt_fontinfo info{};
    std::string name;
    // Mutable because drawing is const; it holds the log to one line per font, whichever glyph is
    // met first.
    mutable bool damageReported = false;

    int glyph(char32_t cp) const { return tables->glyphIndex(cp); }
    // Glyphs the rasteriser must not see are drawn as nothing.
    bool drawable(int glyph) const {
        if (tables->outlineUsable(glyph))
            return true;
        if (!damageReported) {
            damageReported = true;
            log("Font \"%s\": glyph %d is damaged; such glyphs are drawn empty",
                name.empty() ? "(in memory)" : name.c_str(), glyph);
        }
        return false;
    }
};

TrueTypeFont::TrueTypeFont(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

TrueTypeFont::~TrueTypeFont() = default;

std::shared_ptr<const TrueTypeFont> TrueTypeFont::fromBytes(std::vector<unsigned char> bytes,
                                                            std::string* why) {
    auto impl = std::make_unique<Impl>();
    // The bytes move to their final owner before the check, since the tables and stb_truetype keep
    // pointing at them.
    impl->data = std::move(bytes);
    std::string reason;
    // stb_truetype trusts every offset in the file: it only sees fonts whose tables check out.
    impl->tables = FontTables::check(impl->data, reason);
    if (!impl->tables || !stbtt_InitFont(&impl->info, impl->data.data(), 0)) {
        // `tables` is set only if the check passed, so it tells which of the two steps failed.
        if (why)
            *why = impl->tables ? "not a font the rasteriser reads" : reason;
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared here.
    return std::shared_ptr<const TrueTypeFont>(new TrueTypeFont(std::move(impl)));
}

std::shared_ptr<const TrueTypeFont> TrueTypeFont::load(std::string_view name, ResourcePath& res) {
    // Holds a reference to each loaded font until the program ends. Failures are not stored, so a
    // later call tries the file again.
    static std::map<std::string, std::shared_ptr<const TrueTypeFont>, std::less<>> cache;
    std::string path = res.fullPath(name);
    if (!path.empty()) {
        auto it = cache.find(path);
        if (it != cache.end())
            return it->second;
    }
    std::optional<std::vector<unsigned char>> bytes = res.readFile(name, "font");
    if (!bytes)
        return nullptr;
    std::string why;
    std::shared_ptr<const TrueTypeFont> font = fromBytes(std::move(*bytes), &why);
    if (!font) {
        res.reportUnreadable(name, "font", why);
        return nullptr;
    }
    // The font is const, but constness does not reach through the unique_ptr, so the name can
    // still be set. Fonts made straight from bytes keep it empty and are logged as "(in memory)".
    font->m_impl->name = std::string(name);
    cache.emplace(path, font);
    return font;
}

bool TrueTypeFont::hasGlyph(char32_t codePoint) const {
    // Index 0 is the missing-glyph box.
    return m_impl->glyph(codePoint) != 0;
}

TextBitmap TrueTypeFont::rasterize(std::string_view utf8, float size, TextAlign align) const {
    TextBitmap out;
    // Written as a negation so that NaN returns here too.
    if (!(size > 0))
        return out;
    if (!(size <= kMaxSize)) {
        log("Text at size %g is too large to draw", static_cast<double>(size));
        return out;
    }
    const stbtt_fontinfo* info = &m_impl->info;
    // Font units to pixels: with 2048 units to the em, size 26 gives about 0.0127, and an advance
    // of 1024 units becomes 13 pixels.
    const float scale = stbtt_ScaleForMappingEmToPixels(info, size);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &lineGap);
    out.ascent = static_cast<float>(ascent) * scale;
    // Fonts store the descent as a negative number below the baseline; here it becomes a positive
    // distance, so the line height is a plain sum.
    out.descent = static_cast<float>(-descent) * scale;
    out.lineGap = static_cast<float>(lineGap) * scale;
    out.lineHeight = out.ascent + out.descent + out.lineGap;
    out.baseline = out.ascent;

    const std::u32string text = decodeUtf8(utf8);
    if (text.empty())
        return out;

    // Layout: pen positions per line, kerning between neighbours.
    std::vector<LaidLine> lines(1);
    // 0 means no left neighbour: at the start of a line, and also after a missing glyph, which
    // therefore never kerns with the next one.
    int previous = 0;
    for (char32_t cp : text) {
        if (cp == U'\n') {
            lines.emplace_back();
            previous = 0;
            continue;
        }
        if (cp == U'\t')
            cp = U' ';
        // Skipped control characters leave `previous` alone, so the glyphs on either side still
        // kern with each other.
        if (cp < 0x20 || cp == 0x7F)
            continue;
        LaidLine& line = lines.back();
        int glyph = m_impl->glyph(cp);
        // Kerning moves the pen before the position is stored: after an advance of 10, a kern of
        // -1 places this glyph at 9.
        if (previous)
            line.width += static_cast<float>(m_impl->tables->kernAdvance(previous, glyph)) * scale;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(info, glyph, &advance, &bearing);
        line.glyphs.push_back({glyph, line.width});
        line.width += static_cast<float>(advance) * scale;
        previous = glyph;
    }

    float widest = 0;
    for (const LaidLine& line : lines)
        widest = std::max(widest, line.width);
    // n lines have n - 1 gaps between them: with ascent 20, descent 6 and gap 2, three lines take
    // 3 * 26 + 2 * 2 = 82 pixels.
    const double n = static_cast<double>(lines.size());
    out.lines = static_cast<int>(lines.size());
    // In double and checked before any becomes an int: a font's metrics may be anything.
    const double width = std::ceil(static_cast<double>(widest));
    const double height =
        std::ceil(n * (static_cast<double>(out.ascent) + out.descent) + (n - 1) * out.lineGap);
    // Negated so that a NaN width or height is refused as well. The result then keeps its metrics
    // and line count but has no pixels.
    if (!(width <= kMaxSide && height <= kMaxSide && width * height <= static_cast<double>(kMaxPixels))) {
        log("Text of %zu bytes at size %.1f is too large to draw", utf8.size(), static_cast<double>(size));
        return out;
    }
    // A blank line keeps its height.
    out.width = width > 0 ? static_cast<int>(width) : 0;
    out.height = height > 0 ? static_cast<int>(height) : 0;
    if (out.width == 0 || out.height == 0)
        return out;
    out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);

    // Drawing: each glyph into a scratch buffer at its sub-pixel position,
    // then merged (max) so overlapping glyphs do not darken each other.
    std::vector<unsigned char> scratch;
    for (size_t li = 0; li < lines.size(); ++li) {
        const LaidLine& line = lines[li];
        // With a bitmap 100 wide and a line of 60, centring starts at 20 and right alignment at
        // 40.
        float left = 0;
        if (align == TextAlign::Center)
            left = (static_cast<float>(out.width) - line.width) / 2;
        if (align == TextAlign::Right)
            left = static_cast<float>(out.width) - line.width;
        const float baseY = out.baseline + static_cast<float>(li) * out.lineHeight;
        // Floor, not a cast, keeps the fraction between 0 and 1 for negative positions too: -0.25
        // becomes pixel -1 and fraction 0.75. The rasteriser gets the fraction, the copy below the
        // whole pixel.
        const int iy = static_cast<int>(std::floor(baseY));
        const float fy = baseY - static_cast<float>(iy);
        for (const PlacedGlyph& g : line.glyphs) {
            // Before the rasteriser reads even the glyph's box.
            if (!m_impl->drawable(g.glyph))
                continue;
            const float px = left + g.x;
            const int ix = static_cast<int>(std::floor(px));
            const float fx = px - static_cast<float>(ix);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBoxSubpixel(info, g.glyph, scale, scale, fx, fy, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A glyph box many times the em is damage, and would take long to fill.
            const double most = 8.0 * size + 64;
            // At size 26 a box may be up to 272 pixels a side. Glyphs without ink, such as a
            // space, have an empty box and stop here; their advance is already in the layout.
            if (gw <= 0 || gh <= 0 || gw > most || gh > most ||
                static_cast<size_t>(gw) * static_cast<size_t>(gh) > kMaxPixels)
                continue;
            scratch.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
            stbtt_MakeGlyphBitmapSubpixel(info, scratch.data(), gw, gh, gw, scale, scale, fx, fy, g.glyph);
            for (int row = 0; row < gh; ++row) {
                // The box is relative to the pen on the baseline, so y0 is usually negative.
                // Glyphs can reach past their advance or the line's ascent, hence the clipping of
                // rows and columns.
                const int y = iy + y0 + row;
                if (y < 0 || y >= out.height)
                    continue;
                for (int col = 0; col < gw; ++col) {
                    const int x = ix + x0 + col;
                    if (x < 0 || x >= out.width)
                        continue;
                    unsigned char& dst = out.alpha[static_cast<size_t>(y) * out.width + x];
                    dst = std::max(dst, scratch[static_cast<size_t>(row) * gw + col]);
                }
            }
        }
    }
    return out;
}

} // namespace eng
