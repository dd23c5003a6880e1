/*
 * Turns the text of a bitmap font description into an FntData, one line at a time. splitLine()
 * cuts a line into a tag and key/value views, parseFnt() chooses a branch by the tag, and
 * Line::number() converts the values. Damaged glyph and kerning lines are counted and left out,
 * while a missing common line makes the whole parse fail. The common line has to precede the glyph
 * lines for their rectangles to be checked against the page size, because usable() sees just what
 * has been read so far.
 */
#include "engine/internal/FntData.h"

#include "engine/Log.h"

#include <algorithm>
#include <charconv>

namespace eng {

namespace {

// Holds views into the parsed text, not copies, so a Line must not outlive that text. Keys stay in
// file order, and of duplicates the first one wins.
struct Line {
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> values;

    // Empty both for a missing key and for one without a value; has() tells the two apart.
    std::string_view get(std::string_view key) const {
        for (const auto& [k, v] : values)
            if (k == key)
                return v;
        return {};
    }

    bool has(std::string_view key) const {
        for (const auto& [k, v] : values)
            if (k == key)
                return true;
        return false;
    }

    int number(std::string_view key, int fallback = 0) const {
        std::string_view v = get(key);
        // from_chars does not accept a leading plus, so "+5" would otherwise read as the fallback.
        if (!v.empty() && v.front() == '+')
            v.remove_prefix(1);
        // A missing key, text that does not start with a number and a value too big for int all
        // end in the fallback.
        int out = fallback;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        // "padding=1,1,1,1" style lists read as their first number.
        return ec == std::errc() ? out : fallback;
    }
};

// Glyph and line values beyond this are damage, not a font we drew.
constexpr int kMaxMetric = 8192;
// The highest code point Unicode allows.
constexpr int kMaxCodePoint = 0x10FFFF;

// Both bounds are included.
bool within(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Whether a glyph can be cut from its page and laid out without overflow.
bool usable(const FntGlyph& g, const FntData& font) {
    // The range checks come before the sums below: with each part at most 8192, x + width cannot
    // overflow. On a page 256 wide, x 250 with width 10 reaches 260 and is refused.
    if (!within(g.id, 0, kMaxCodePoint) || !within(g.x, 0, kMaxMetric) || !within(g.y, 0, kMaxMetric) ||
        !within(g.width, 0, kMaxMetric) || !within(g.height, 0, kMaxMetric) ||
        !within(g.xoffset, -kMaxMetric, kMaxMetric) || !within(g.yoffset, -kMaxMetric, kMaxMetric) ||
        !within(g.xadvance, -kMaxMetric, kMaxMetric) || !within(g.page, 0, 255))
        return false;
    // Inside the page, when the page size is known.
    return (font.scaleW <= 0 || g.x + g.width <= font.scaleW) &&
           (font.scaleH <= 0 || g.y + g.height <= font.scaleH);
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// tag key=value key="quoted value" ...
Line splitLine(std::string_view s) {
    Line line;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && isSpace(s[i]))
            ++i;
    };
    skipSpace();
    size_t start = i;
    while (i < s.size() && !isSpace(s[i]))
        ++i;
    line.tag = s.substr(start, i - start);
    while (true) {
        skipSpace();
        if (i >= s.size())
            break;
        start = i;
        // A word without '=' becomes a key with an empty value. Spaces around '=' are not allowed
        // for: "a = 1" does not give a the value 1.
        while (i < s.size() && !isSpace(s[i]) && s[i] != '=')
            ++i;
        std::string_view key = s.substr(start, i - start);
        std::string_view value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            if (i < s.size() && s[i] == '"') {
                // Inside quotes spaces and '=' belong to the value, so face="My Font" stays whole.
                // There are no escapes, and an unclosed quote runs to the end of the line.
                start = ++i;
                while (i < s.size() && s[i] != '"')
                    ++i;
                value = s.substr(start, i - start);
                if (i < s.size())
                    ++i; // closing quote
            } else {
                start = i;
                while (i < s.size() && !isSpace(s[i]))
                    ++i;
                value = s.substr(start, i - start);
            }
        }
        line.values.emplace_back(key, value);
    }
    return line;
}

} // namespace

// The pointer leads into the glyphs map, so it is good only while that entry exists. Null when the
// font lacks the code point.
const FntGlyph* FntData::glyph(int id) const {
    auto it = glyphs.find(id);
    return it == glyphs.end() ? nullptr : &it->second;
}

// The pair is ordered: a kerning for (A, V) says nothing about (V, A).
int FntData::kerning(int first, int second) const {
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

std::optional<FntData> parseFnt(std::string_view text, std::string_view source) {
    FntData font;
    bool haveCommon = false;
    // A string_view need not end in a null, so the log calls pass its length through %.*s, which
    // takes an int.
    const int srcLen = static_cast<int>(source.size());
    // -1 means that no count was declared, which keeps the truncation check below from firing; a
    // declared 0 is a real count.
    int declaredGlyphs = -1, glyphLines = 0, badGlyphs = 0, badKernings = 0;
    int declaredKernings = -1, kerningLines = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        Line line = splitLine(text.substr(pos, end - pos));
        // After a last line without a newline this lands past the end and stops the loop.
        pos = end + 1;

        if (line.tag == "info") {
            font.face = std::string(line.get("face"));
            font.size = line.number("size");
        } else if (line.tag == "common") {
            haveCommon = true;
            font.lineHeight = line.number("lineHeight");
            font.base = line.number("base");
            font.scaleW = line.number("scaleW");
            font.scaleH = line.number("scaleH");
            // Out-of-range values are zeroed in place and the font is kept. A zero scaleW or
            // scaleH also switches off the page bounds test in usable() for that axis.
            for (int* v : {&font.lineHeight, &font.base, &font.scaleW, &font.scaleH}) {
                if (!within(*v, 0, kMaxMetric)) {
                    log("Bitmap font \"%.*s\": line value %d is out of 0..%d, 0 used", srcLen, source.data(),
                        *v, kMaxMetric);
                    *v = 0;
                }
            }
        } else if (line.tag == "chars") {
            declaredGlyphs = line.number("count", -1);
        } else if (line.tag == "kernings") {
            declaredKernings = line.number("count", -1);
        } else if (line.tag == "page") {
            int id = line.number("id", -1);
            // Page ids index a small table; refuse absurd ones rather than allocate.
            if (id < 0 || id > 255)
                continue;
            // Pages may come in any order; gaps hold empty names. Ids 0 and 2 alone give three
            // entries, the middle one empty.
            if (static_cast<size_t>(id) >= font.pages.size())
                font.pages.resize(static_cast<size_t>(id) + 1);
            font.pages[static_cast<size_t>(id)] = std::string(line.get("file"));
        } else if (line.tag == "char") {
            ++glyphLines;
            FntGlyph g;
            g.id = line.number("id", -1);
            // A line cut short (a truncated file) lacks the values at its end.
            if (g.id < 0 || !line.has("xadvance")) {
                ++badGlyphs;
                continue;
            }
            // Any of these that is missing reads as 0 and does not condemn the glyph.
            g.x = line.number("x");
            g.y = line.number("y");
            g.width = line.number("width");
            g.height = line.number("height");
            g.xoffset = line.number("xoffset");
            g.yoffset = line.number("yoffset");
            g.xadvance = line.number("xadvance");
            g.page = line.number("page");
            if (!usable(g, font)) {
                ++badGlyphs;
                continue;
            }
            // A repeated id replaces the earlier glyph.
            font.glyphs[g.id] = g;
        } else if (line.tag == "kerning") {
            ++kerningLines;
            int amount = line.number("amount");
            if (!line.has("amount") || !within(amount, -kMaxMetric, kMaxMetric)) {
                ++badKernings;
                continue;
            }
            // Zero amounts are not stored, since kerning() already answers 0 for an unknown pair.
            if (amount != 0)
                font.kernings[{line.number("first"), line.number("second")}] = amount;
        }
    }
    // Tested after the loop, so a common line anywhere in the text is enough.
    if (!haveCommon) {
        log("Bitmap font \"%.*s\": no common line", srcLen, source.data());
        return std::nullopt;
    }
    if (badGlyphs > 0)
        log("Bitmap font \"%.*s\": left out %d glyph line%s with missing or out-of-range values", srcLen,
            source.data(), badGlyphs, badGlyphs == 1 ? "" : "s");
    if (badKernings > 0)
        log("Bitmap font \"%.*s\": left out %d kerning line%s with a missing or out-of-range amount", srcLen,
            source.data(), badKernings, badKernings == 1 ? "" : "s");
    // Left-out lines were counted too, so damage alone does not look like truncation. With
    // count=95 and 90 char lines this logs "90 of 95", and the font is still returned.
    if ((declaredGlyphs >= 0 && glyphLines < declaredGlyphs) ||
        (declaredKernings >= 0 && kerningLines < declaredKernings))
        log("Bitmap font \"%.*s\": %d of %d glyphs and %d of %d kernings; the file looks truncated", srcLen,
            source.data(), glyphLines, std::max(declaredGlyphs, 0), kerningLines,
            std::max(declaredKernings, 0));
    return font;
}

std::optional<FntData> loadFnt(std::string_view name, ResourcePath& res) {
    // Passed as a function, parseFnt loses its default argument, so whoever calls it there must
    // supply the source as well.
    return res.readParsed(name, "bitmap font", parseFnt);
}

} // namespace eng
