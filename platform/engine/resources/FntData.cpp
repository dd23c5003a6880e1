/*
 * Reads the text form of a bitmap font description, one line at a time. Each line is split into a
 * tag and key=value pairs, and the tag decides which part of the font the values fill; unknown
 * tags are passed over. Missing or unreadable numbers fall back to a default instead of failing
 * the parse, so only the absence of a common line rejects the text.
 */
#include "engine/resources/FntData.h"

#include "engine/Log.h"

#include <charconv>

namespace eng {

namespace {

// Holds views into the text being parsed, so it must not outlive it; whatever the font keeps is
// copied into strings.
struct Line {
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> values;

    // The first of two equal keys wins. A missing key and an empty value look the same to the
    // caller.
    std::string_view get(std::string_view key) const {
        for (const auto& [k, v] : values)
            if (k == key)
                return v;
        return {};
    }

    // The fallback covers a missing key, text that does not start with a number and a value too
    // large for int. Trailing text is ignored, so "12px" reads as 12.
    int number(std::string_view key, int fallback = 0) const {
        std::string_view v = get(key);
        if (!v.empty() && v.front() == '+')
            v.remove_prefix(1);
        int out = fallback;
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        // "padding=1,1,1,1" style lists read as their first number.
        return ec == std::errc() ? out : fallback;
    }
};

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
        while (i < s.size() && !isSpace(s[i]) && s[i] != '=')
            ++i;
        std::string_view key = s.substr(start, i - start);
        std::string_view value;
        // A key without '=' is kept with an empty value.
        if (i < s.size() && s[i] == '=') {
            ++i;
            if (i < s.size() && s[i] == '"') {
                start = ++i;
                // Quotes let a value hold spaces and '=', as in face="Open Sans". There are no
                // escapes, and an unclosed quote runs to the end of the line.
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

const FntGlyph* FntData::glyph(int id) const {
    auto it = glyphs.find(id);
    return it == glyphs.end() ? nullptr : &it->second;
}

// Pairs without an entry need no adjustment, which is why the parser can leave out zero amounts.
int FntData::kerning(int first, int second) const {
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0 : it->second;
}

std::optional<FntData> parseFnt(std::string_view text, std::string_view source) {
    FntData font;
    bool haveCommon = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        Line line = splitLine(text.substr(pos, end - pos));
        // On a last line without a line feed this lands one past the size, which ends the loop.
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
        } else if (line.tag == "page") {
            int id = line.number("id", -1);
            // Page ids index a small table; refuse absurd ones rather than allocate.
            if (id < 0 || id > 255)
                continue;
            // Pages may come in any order: if id 2 comes first, the table grows to three entries
            // and 0 and 1 stay empty until their lines are read.
            if (static_cast<size_t>(id) >= font.pages.size())
                font.pages.resize(static_cast<size_t>(id) + 1);
            font.pages[static_cast<size_t>(id)] = std::string(line.get("file"));
        } else if (line.tag == "char") {
            FntGlyph g;
            g.id = line.number("id", -1);
            // The default of -1 makes a line without a readable id end here, rather than overwrite
            // glyph 0.
            if (g.id < 0)
                continue;
            g.x = line.number("x");
            g.y = line.number("y");
            g.width = line.number("width");
            g.height = line.number("height");
            g.xoffset = line.number("xoffset");
            g.yoffset = line.number("yoffset");
            g.xadvance = line.number("xadvance");
            g.page = line.number("page");
            // A later line with the same id replaces the earlier glyph.
            font.glyphs[g.id] = g;
        } else if (line.tag == "kerning") {
            int amount = line.number("amount");
            if (amount != 0)
                font.kernings[{line.number("first"), line.number("second")}] = amount;
        }
    }
    if (!haveCommon) {
        // The name is a view and need not end in a zero byte, so its length is passed along.
        log("Bitmap font \"%.*s\": no common line", static_cast<int>(source.size()), source.data());
        return std::nullopt;
    }
    return font;
}

std::optional<FntData> loadFnt(std::string_view name, ResourcePath& res) {
    return res.readParsed(name, "bitmap font", parseFnt);
}

} // namespace eng
