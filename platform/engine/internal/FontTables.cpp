/*
 * Checks a TrueType font's tables once, then answers look-ups from the raw bytes. check() walks
 * the directory, stores byte ranges for the tables needed later and sizes two per-glyph caches;
 * the other methods rely on those ranges being inside the font. glyphIndex() and kernAdvance()
 * search the file's sorted arrays through the big-endian readers below. outlineUsable() goes to
 * outline(), which hands a glyph to simpleOutline() or compositeOutline(); the latter calls
 * outline() again for each component inside the font. Those calls fill the caches although they
 * are const, so concurrent calls on one object need a lock outside.
 */
#include "engine/internal/FontTables.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

using Bytes = std::span<const unsigned char>;

// Reads past the end give 0, so a look-up in a damaged table finds nothing.
bool has(Bytes b, size_t offset, size_t length) {
    // Written as a subtraction because offset + length could wrap round for huge values; the first
    // test keeps the subtraction from going below zero.
    return offset <= b.size() && length <= b.size() - offset;
}
uint8_t u8(Bytes b, size_t offset) {
    return has(b, offset, 1) ? b[offset] : 0;
}
// TrueType numbers are big-endian: bytes 0x01 0x02 give 0x0102 = 258, whatever the machine's own
// byte order.
uint16_t u16(Bytes b, size_t offset) {
    return has(b, offset, 2) ? static_cast<uint16_t>(b[offset] << 8 | b[offset + 1]) : 0;
}
// Shares the bounds check of u16() and reinterprets the bits, so 0xFFFE becomes -2. A read past
// the end gives 0 here too.
int16_t s16(Bytes b, size_t offset) {
    return static_cast<int16_t>(u16(b, offset));
}
uint32_t u32(Bytes b, size_t offset) {
    if (!has(b, offset, 4))
        return 0;
    // Each byte is widened to unsigned before the shift, since a byte of 0x80 or more shifted by
    // 24 as an int would reach the sign bit.
    return static_cast<uint32_t>(b[offset]) << 24 | static_cast<uint32_t>(b[offset + 1]) << 16 |
           static_cast<uint32_t>(b[offset + 2]) << 8 | b[offset + 3];
}
// Used to follow an offset to a nested table. subspan() is undefined for an offset beyond the end,
// so such an offset yields an empty span, from which the readers return 0.
Bytes from(Bytes b, size_t offset) {
    return offset <= b.size() ? b.subspan(offset) : Bytes();
}

// Packs the four letters in the order u32() reads them, so "head" becomes 0x68656164 and compares
// directly with a directory entry. The array length of 5 is four letters and the closing zero. The
// casts keep a negative char from spreading its sign over the higher bytes.
constexpr uint32_t tag(const char (&t)[5]) {
    return static_cast<uint32_t>(static_cast<unsigned char>(t[0])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(t[1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(t[2])) << 8 | static_cast<unsigned char>(t[3]);
}

// Composite glyphs nest rarely more than twice; this also ends reference loops.
constexpr int kMaxComponentDepth = 8;
// Outlines the rasteriser would need more than this many points for are
// refused: a letter has hundreds, and the rasteriser's time grows with them.
constexpr size_t kMaxOutlinePoints = size_t{1} << 14;
// A transformed component must stay this far inside the rasteriser's 16-bit coordinates.
constexpr double kCoordinateLimit = 32000;

// kUsable and kDamaged are final answers. kVisiting lasts only while outline() is working on the
// glyph, and meeting it again means that the glyph contains itself.
enum : uint8_t { kUnknown = 0, kUsable = 1, kDamaged = 2, kVisiting = 3 };

} // namespace

// The first point sets both corners. Without that case the zeros a Box starts with would pull the
// origin in: a lone point (10,20) must give the box 10,20..10,20, not 0,0..10,20.
void FontTables::Box::add(double x, double y) {
    if (empty) {
        x0 = x1 = x;
        y0 = y1 = y;
        empty = false;
        return;
    }
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
}

std::optional<FontTables> FontTables::check(std::span<const unsigned char> font, std::string& why) {
    // Returns nullopt itself, so "return fail(...)" both stores the reason and leaves check() with
    // no value.
    auto fail = [&why](std::string what) {
        why = std::move(what);
        return std::nullopt;
    };
    // The header takes 12 bytes, and the directory entries of 16 bytes each begin right after it.
    if (font.size() < 12)
        return fail("too short for a table directory");
    const uint32_t version = u32(font, 0);
    if (version == tag("ttcf"))
        return fail("a font collection, not one font");
    if (version == tag("OTTO"))
        return fail("CFF outlines are not supported");
    if (version != 0x00010000 && version != tag("true"))
        return fail("not a TrueType font");
    const size_t tableCount = u16(font, 4);
    if (!has(font, 12, 16 * tableCount))
        return fail("the table directory runs past the end of the file");

    // The first entry of a tag, as the rasteriser finds it too.
    std::string damaged;
    // An absent table and one that lies outside the file both give nullopt, but the second also
    // sets `damaged`. That is how a bad optional table, kern or GPOS, refuses the font while a
    // missing one does not. Only the first damaged table found is reported.
    auto find = [&](const char(&name)[5]) -> std::optional<Range> {
        for (size_t i = 0; i < tableCount; ++i) {
            const size_t entry = 12 + 16 * i;
            if (u32(font, entry) != tag(name))
                continue;
            Range r{u32(font, entry + 8), u32(font, entry + 12)};
            // table() cuts its span without a check of its own, so a Range may leave here only
            // after this test.
            if (!has(font, r.offset, r.length)) {
                if (damaged.empty())
                    damaged = format("the %s table lies outside the file", name);
                return std::nullopt;
            }
            return r;
        }
        return std::nullopt;
    };

    FontTables t;
    t.m_font = font;
    std::optional<Range> cmap = find("cmap"), head = find("head"), hhea = find("hhea"), hmtx = find("hmtx"),
                         loca = find("loca"), glyf = find("glyf"), maxp = find("maxp"), kern = find("kern"),
                         gpos = find("GPOS");
    if (!damaged.empty())
        return fail(damaged);
    if (!cmap || !head || !hhea || !hmtx || !loca || !glyf || !maxp)
        return fail("a table every TrueType font has is missing");

    // The minimum sizes cover the last field read from each table: head up to byte 52, hhea up to
    // 36 and maxp up to 6.
    Bytes headData = t.table(*head), hheaData = t.table(*hhea), maxpData = t.table(*maxp);
    if (headData.size() < 54 || hheaData.size() < 36 || maxpData.size() < 6)
        return fail("the head, hhea or maxp table is too short");
    const int unitsPerEm = u16(headData, 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384)
        return fail(format("%d units per em", unitsPerEm));
    const int locFormat = s16(headData, 50);
    if (locFormat != 0 && locFormat != 1)
        return fail(format("glyph offset format %d", locFormat));
    t.m_longOffsets = locFormat == 1;
    t.m_glyphCount = u16(maxpData, 4);
    if (t.m_glyphCount < 1)
        return fail("no glyphs");
    // The first longMetrics glyphs have 4 bytes each, the remaining ones 2. With 100 glyphs and 40
    // long metrics the table needs 160 + 120 = 280 bytes.
    const size_t glyphs = static_cast<size_t>(t.m_glyphCount);
    const size_t longMetrics = u16(hheaData, 34);
    if (longMetrics < 1 || longMetrics > glyphs ||
        hmtx->length < 4 * longMetrics + 2 * (glyphs - longMetrics))
        return fail("the horizontal metrics do not cover every glyph");
    // One offset more than there are glyphs, because a glyph's data ends where the next one
    // begins. 100 glyphs need 202 bytes of short offsets or 404 of long ones.
    if (loca->length < (glyphs + 1) * (t.m_longOffsets ? 4 : 2))
        return fail("the glyph offsets do not cover every glyph");

    // The Unicode map the rasteriser would pick: the last one listed.
    Bytes cmapData = t.table(*cmap);
    const size_t maps = u16(cmapData, 2);
    if (!has(cmapData, 4, 8 * maps))
        return fail("the character map list runs past its table");
    std::optional<size_t> mapOffset;
    for (size_t i = 0; i < maps; ++i) {
        const size_t record = 4 + 8 * i;
        const uint16_t platform = u16(cmapData, record), encoding = u16(cmapData, record + 2);
        // There is no break after a match, so a later matching record replaces an earlier one.
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            mapOffset = u32(cmapData, record + 4);
    }
    if (!mapOffset)
        return fail("no Unicode character map");
    if (*mapOffset >= cmapData.size())
        return fail("the character map lies outside its table");
    t.m_cmap = *cmap;
    // The stored offset counts from the start of the file, as table() expects. The length runs to
    // the end of the cmap table rather than to the map's own stated length, which glyphIndex() has
    // to allow for.
    t.m_charMap = {cmap->offset + *mapOffset, cmap->length - *mapOffset};
    const uint16_t mapFormat = u16(t.table(t.m_charMap), 0);
    if (mapFormat != 0 && mapFormat != 4 && mapFormat != 6 && mapFormat != 12 && mapFormat != 13)
        return fail(format("character map format %u is not supported", mapFormat));

    t.m_loca = *loca;
    t.m_glyf = *glyf;
    // An absent table becomes a Range of length 0, which kernAdvance() takes to mean that there is
    // none.
    t.m_kern = kern.value_or(Range{});
    t.m_gpos = gpos.value_or(Range{});
    // Both caches get one slot per glyph here, so outline() can index them with any glyph number
    // below m_glyphCount.
    t.m_outlineState.assign(glyphs, kUnknown);
    t.m_outlines.resize(glyphs);
    return t;
}

// Works straight on the map's bytes. A branch that finds nothing leaves `glyph` at 0, the
// missing-glyph box, and the last line applies the same answer to numbers the font does not have.
int FontTables::glyphIndex(char32_t codePoint) const {
    const Bytes map = table(m_charMap);
    const uint32_t cp = codePoint;
    uint32_t glyph = 0;
    switch (u16(map, 0)) {
    case 0:
        // The map's length field includes its 6 header bytes: a length of 262 covers the codes
        // 0..255.
        if (cp + 6 < u16(map, 2))
            glyph = u8(map, 6 + cp);
        break;
    case 6: {
        // A dense run of glyph numbers. With first = 32, code point 65 is entry 33, read at byte
        // 10 + 66 = 76.
        const uint32_t first = u16(map, 6), count = u16(map, 8);
        if (cp >= first && cp < first + count)
            glyph = u16(map, 10 + 2 * (cp - first));
        break;
    }
    case 4: {
        // Format 4 holds 16-bit codes, so anything above them cannot be in the map.
        if (cp > 0xFFFF)
            break;
        // The file stores twice the segment count. Four parallel arrays follow, with 2 spare bytes
        // between the ends and the starts, which is why the starts begin at 16 and not at 14 plus
        // the length of the ends.
        const size_t segments = u16(map, 6) / 2;
        const size_t ends = 14, starts = 16 + 2 * segments, deltas = 16 + 4 * segments,
                     rangeOffsets = 16 + 6 * segments;
        // The first segment ending at or after the code point.
        size_t lo = 0, hi = segments;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            if (u16(map, ends + 2 * mid) < cp)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == segments)
            break;
        // The search looked at segment ends only, so the code point may still fall into the gap
        // before this segment.
        const uint32_t start = u16(map, starts + 2 * lo);
        if (cp < start || cp > u16(map, ends + 2 * lo))
            break;
        const size_t rangeOffset = u16(map, rangeOffsets + 2 * lo);
        // With a zero range offset the glyph is code plus delta modulo 65536: 65 with delta -29
        // gives 36. Otherwise the offset counts from the position of its own entry: with 2
        // segments the entries start at byte 28, so for segment 0 an offset of 4 leads to byte 32,
        // and a code 3 past the start is read at 38.
        if (rangeOffset == 0)
            glyph = static_cast<uint16_t>(cp + static_cast<uint32_t>(s16(map, deltas + 2 * lo)));
        else
            glyph = u16(map, rangeOffsets + 2 * lo + rangeOffset + 2 * (cp - start));
        break;
    }
    case 12:
    case 13: {
        // Format 12 numbers the glyphs of a group in sequence, while format 13 gives the whole
        // group one glyph. For a group starting at code 100 with glyph 7, code 103 gives 10 in
        // format 12 and 7 in format 13.
        const bool ranged = u16(map, 0) == 12;
        size_t groups = u32(map, 12);
        // The count comes from the file, so it is cut to the 12-byte groups that fit after the
        // 16-byte header: 40 bytes hold at most 2. The size test stops the subtraction from
        // wrapping for a shorter map.
        groups = std::min(groups, map.size() < 16 ? 0 : (map.size() - 16) / 12);
        size_t lo = 0, hi = groups;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            const size_t at = 16 + 12 * mid;
            const uint32_t first = u32(map, at), last = u32(map, at + 4);
            if (cp < first) {
                hi = mid;
            } else if (cp > last) {
                lo = mid + 1;
            } else {
                const uint32_t startGlyph = u32(map, at + 8);
                glyph = ranged ? startGlyph + (cp - first) : startGlyph;
                // Leaves the search loop, not the switch; the break after the loop does that.
                break;
            }
        }
        break;
    }
    default:
        break;
    }
    // A map may name a glyph the font lacks. The comparison is unsigned, so a sum that came out
    // huge is caught as well, and the result is always in 0..m_glyphCount - 1.
    return glyph < static_cast<uint32_t>(m_glyphCount) ? static_cast<int>(glyph) : 0;
}

// GPOS wins by being present, not by having the pair: when it yields 0, the kern table is not
// consulted.
int FontTables::kernAdvance(int first, int second) const {
    if (m_gpos.length)
        return gposAdvance(first, second);
    if (m_kern.length)
        return kernTableAdvance(first, second);
    return 0;
}

int FontTables::kernTableAdvance(int first, int second) const {
    const Bytes kern = table(m_kern);
    // Only the first subtable, horizontal format 0.
    if (u16(kern, 2) < 1 || u16(kern, 8) != 1)
        return 0;
    // Pair records are 6 bytes, two glyph numbers and a value, and start at byte 18. The stated
    // count is cut to what the table can hold.
    size_t pairs = u16(kern, 10);
    pairs = std::min(pairs, kern.size() < 18 ? 0 : (kern.size() - 18) / 6);
    // Records are sorted by first glyph and then by second, so both are joined into one 32-bit key
    // and a single comparison orders them. Glyphs 36 and 57 give 36 * 65536 + 57 = 2359353, the
    // value u32() reads from the start of such a record.
    const uint32_t needle = static_cast<uint32_t>(first) << 16 | static_cast<uint32_t>(second);
    size_t lo = 0, hi = pairs;
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const uint32_t straw = u32(kern, 18 + 6 * mid);
        if (needle < straw)
            hi = mid;
        else if (needle > straw)
            lo = mid + 1;
        else
            return s16(kern, 22 + 6 * mid);
    }
    return 0;
}

namespace {

// Index of the glyph in a GPOS coverage table, or -1.
int coverageIndex(Bytes coverage, int glyph) {
    switch (u16(coverage, 0)) {
    case 1: {
        size_t lo = 0, hi = u16(coverage, 2);
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            const int id = u16(coverage, 4 + 2 * mid);
            if (glyph < id)
                hi = mid;
            else if (glyph > id)
                lo = mid + 1;
            else
                return static_cast<int>(mid);
        }
        return -1;
    }
    case 2: {
        size_t lo = 0, hi = u16(coverage, 2);
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            const size_t record = 4 + 6 * mid;
            const int start = u16(coverage, record), end = u16(coverage, record + 2);
            if (glyph < start)
                hi = mid;
            else if (glyph > end)
                lo = mid + 1;
            else
                return u16(coverage, record + 4) + glyph - start;
        }
        return -1;
    }
    default:
        return -1;
    }
}

// The glyph's class in a class definition table; 0 when it has none, -1 for a bad table.
int glyphClass(Bytes classes, int glyph) {
    switch (u16(classes, 0)) {
    case 1: {
        const int first = u16(classes, 2), count = u16(classes, 4);
        if (glyph >= first && glyph < first + count)
            return u16(classes, 6 + 2 * static_cast<size_t>(glyph - first));
        return 0;
    }
    case 2: {
        size_t lo = 0, hi = u16(classes, 2);
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            const size_t record = 4 + 6 * mid;
            const int start = u16(classes, record), end = u16(classes, record + 2);
            if (glyph < start)
                hi = mid;
            else if (glyph > end)
                lo = mid + 1;
            else
                return u16(classes, record + 4);
        }
        return 0;
    }
    default:
        return -1;
    }
}

} // namespace

// Pair adjustments (lookup type 2) that change only the first glyph's advance.
int FontTables::gposAdvance(int first, int second) const {
    const Bytes gpos = table(m_gpos);
    if (u16(gpos, 0) != 1 || u16(gpos, 2) != 0)
        return 0;
    // Offsets in GPOS count from the start of the table that holds them, so each level is cut out
    // with from() and the next offset is applied to that piece.
    const Bytes lookups = from(gpos, u16(gpos, 8));
    const size_t lookupCount = u16(lookups, 0);
    for (size_t i = 0; i < lookupCount; ++i) {
        const Bytes lookup = from(lookups, u16(lookups, 2 + 2 * i));
        if (u16(lookup, 0) != 2)
            continue;
        const size_t subtables = u16(lookup, 4);
        for (size_t s = 0; s < subtables; ++s) {
            const Bytes sub = from(lookup, u16(lookup, 6 + 2 * s));
            // Coverage lists first glyphs only. A subtable that does not cover `first` says
            // nothing about the pair, and the search moves to the next one.
            const int covered = coverageIndex(from(sub, u16(sub, 2)), first);
            if (covered < 0)
                continue;
            // Value format 4 for the first glyph and 0 for the second means that each pair carries
            // exactly one 16-bit advance. The record sizes used below hold for that layout alone,
            // so other layouts count as no kerning.
            if (u16(sub, 4) != 4 || u16(sub, 6) != 0)
                return 0;
            switch (u16(sub, 0)) {
            case 1: {
                if (covered >= u16(sub, 8))
                    return 0;
                const Bytes pairs = from(sub, u16(sub, 10 + 2 * static_cast<size_t>(covered)));
                // Pair records are 4 bytes, the second glyph and then the advance, and are sorted
                // by second glyph.
                size_t lo = 0, hi = u16(pairs, 0);
                while (lo < hi) {
                    const size_t mid = lo + (hi - lo) / 2;
                    const int id = u16(pairs, 2 + 4 * mid);
                    if (second < id)
                        hi = mid;
                    else if (second > id)
                        lo = mid + 1;
                    else
                        return s16(pairs, 4 + 4 * mid);
                }
                continue; // the next subtable may have the pair
            }
            case 2: {
                // The advances form a matrix with a row per first class and a column per second
                // class. Once the first glyph is covered, this subtable settles the pair, even
                // when the entry is 0.
                const int class1 = glyphClass(from(sub, u16(sub, 8)), first);
                const int class2 = glyphClass(from(sub, u16(sub, 10)), second);
                const int class1Count = u16(sub, 12), class2Count = u16(sub, 14);
                if (class1 < 0 || class1 >= class1Count || class2 < 0 || class2 >= class2Count)
                    return 0;
                // Row 2, column 3 of a matrix 10 columns wide is entry 23, read at byte 16 + 46 =
                // 62.
                return s16(sub, 16 + 2 * (static_cast<size_t>(class1) * static_cast<size_t>(class2Count) +
                                          static_cast<size_t>(class2)));
            }
            default:
                return 0;
            }
        }
    }
    return 0;
}

bool FontTables::outlineUsable(int glyph) const {
    // The rasteriser draws nothing for a glyph outside the font.
    if (glyph < 0 || glyph >= m_glyphCount)
        return true;
    // Depth 0 marks the glyph asked for; components are checked one deeper at each level.
    return outline(glyph, 0).has_value();
}

// Returns the remembered outline, or works it out and records the verdict. The range check on
// `glyph` is left to the callers: outlineUsable() and compositeOutline() both make it before
// calling.
std::optional<FontTables::Outline> FontTables::outline(int glyph, int depth) const {
    if (depth > kMaxComponentDepth)
        return std::nullopt;
    const size_t g = static_cast<size_t>(glyph);
    // The reference is held across the recursion below, which is sound because nothing called from
    // here resizes the vector.
    uint8_t& state = m_outlineState[g];
    if (state == kUsable)
        return m_outlines[g];
    // kVisiting here means that a component chain has led back to a glyph still being read.
    // Refusing it ends the loop, and the refusal passes up through each composite on the chain.
    if (state == kDamaged || state == kVisiting)
        return std::nullopt;

    const Bytes loca = table(m_loca);
    // Short offsets are stored halved: an entry of 150 stands for byte 300.
    const size_t start = m_longOffsets ? u32(loca, 4 * g) : size_t{u16(loca, 2 * g)} * 2;
    const size_t end = m_longOffsets ? u32(loca, 4 * g + 4) : size_t{u16(loca, 2 * g + 2)} * 2;
    const Bytes glyf = table(m_glyf);
    std::optional<Outline> result;
    // No data at all is a normal blank glyph, such as a space, and counts as usable with an empty
    // box.
    if (start == end) {
        result = Outline{};
    } else if (start < end && end <= glyf.size() && end - start >= 10) {
        const Bytes data = glyf.subspan(start, end - start);
        const int contours = s16(data, 0);
        state = kVisiting;
        // The rasteriser clips an outline to the glyph's box, so the points may lie anywhere.
        if (contours > 0)
            result = simpleOutline(data, contours);
        else if (contours < 0)
            result = compositeOutline(data, depth);
        else
            result = Outline{};
    }
    // Replaces kVisiting on each path that set it, so no glyph is left in that state once the call
    // returns.
    state = result ? kUsable : kDamaged;
    if (result)
        m_outlines[g] = *result;
    return result;
}

// Walks the data in file order: contour ends, instructions, flags, x deltas, y deltas. Each part's
// position depends on the one before, so `pos` must advance exactly as the format says.
std::optional<FontTables::Outline> FontTables::simpleOutline(Bytes g, int contours) const {
    const size_t nc = static_cast<size_t>(contours);
    if (!has(g, 10, 2 * nc + 2))
        return std::nullopt;
    std::vector<size_t> ends(nc);
    long previous = -1;
    for (size_t i = 0; i < nc; ++i) {
        const long e = u16(g, 10 + 2 * i);
        // Strictly rising ends mean that each contour has at least one point and that the last end
        // gives the total number of points.
        if (e <= previous)
            return std::nullopt;
        ends[i] = static_cast<size_t>(e);
        previous = e;
    }
    const size_t points = ends.back() + 1;
    // Two extra points are budgeted per contour: 40 points in 2 contours count as 44. The limit is
    // tested before anything is allocated per point.
    if (points + 2 * nc > kMaxOutlinePoints)
        return std::nullopt;
    // Skips the instructions, whose length is the 16-bit value right after the contour ends.
    size_t pos = 12 + 2 * nc + u16(g, 10 + 2 * nc);
    if (pos > g.size())
        return std::nullopt;

    std::vector<uint8_t> flags(points);
    for (size_t i = 0; i < points;) {
        if (pos >= g.size())
            return std::nullopt;
        const uint8_t f = g[pos++];
        flags[i++] = f;
        // Bit 8 says that the next byte holds the number of further copies of this flag. Copies
        // beyond the last point are dropped, so `flags` cannot be overrun.
        if (f & 8) {
            if (pos >= g.size())
                return std::nullopt;
            for (size_t repeat = g[pos++]; repeat > 0 && i < points; --repeat)
                flags[i++] = f;
        }
    }
    // Coordinates are deltas; the rasteriser keeps each point as 16 bits.
    auto coordinates = [&](uint8_t shortBit, uint8_t sameBit, std::vector<int16_t>& out) {
        out.resize(points);
        // 32 bits are enough: at most 16384 points with deltas of at most 32768 in size stay
        // within 2^29.
        int32_t value = 0;
        for (size_t i = 0; i < points; ++i) {
            const uint8_t f = flags[i];
            // With shortBit set, the delta is one byte and sameBit is its sign: from 100, a byte
            // of 30 without sameBit leads to 70. With shortBit clear, sameBit means that the
            // coordinate does not change and takes no bytes; otherwise a signed 16-bit delta
            // follows.
            if (f & shortBit) {
                if (pos >= g.size())
                    return false;
                const int32_t d = g[pos++];
                value += (f & sameBit) ? d : -d;
            } else if (!(f & sameBit)) {
                if (!has(g, pos, 2))
                    return false;
                value += s16(g, pos);
                pos += 2;
            }
            out[i] = static_cast<int16_t>(value);
        }
        return true;
    };
    std::vector<int16_t> xs, ys;
    // The order matters: the x pass leaves `pos` at the first y delta.
    if (!coordinates(2, 16, xs) || !coordinates(4, 32, ys))
        return std::nullopt;

    // A contour that is one off-curve point would make the rasteriser look
    // at the point after it, which for the last contour does not exist.
    size_t first = 0;
    for (size_t e : ends) {
        if (e == first && !(flags[first] & 1))
            return std::nullopt;
        first = e + 1;
    }
    Outline out;
    for (size_t i = 0; i < points; ++i)
        out.box.add(xs[i], ys[i]);
    out.points = points + 2 * nc;
    return out;
}

// Reads component records until one lacks the "more" bit, adding up the points and the placed
// boxes. One refused component refuses the whole glyph.
std::optional<FontTables::Outline> FontTables::compositeOutline(Bytes g, int depth) const {
    Outline out;
    size_t pos = 10;
    for (bool more = true; more;) {
        if (!has(g, pos, 4))
            return std::nullopt;
        const uint16_t flags = u16(g, pos), component = u16(g, pos + 2);
        pos += 4;
        // Placement by matching points is not something the rasteriser does.
        if (!(flags & 2))
            return std::nullopt;
        // The first four numbers are the 2x2 matrix, starting as the identity, and the last two
        // are the offset, so a component without a scale is only moved.
        double m[6] = {1, 0, 0, 1, 0, 0};
        if (flags & 1) {
            if (!has(g, pos, 4))
                return std::nullopt;
            m[4] = s16(g, pos);
            m[5] = s16(g, pos + 2);
            pos += 4;
        } else {
            if (!has(g, pos, 2))
                return std::nullopt;
            m[4] = static_cast<int8_t>(g[pos]);
            m[5] = static_cast<int8_t>(g[pos + 1]);
            pos += 2;
        }
        // Scales are fixed-point with 14 fraction bits: a stored 8192 is 0.5.
        auto scale = [&](size_t at) { return s16(g, at) / 16384.0; };
        if (flags & (1 << 3)) {
            if (!has(g, pos, 2))
                return std::nullopt;
            m[0] = m[3] = scale(pos);
            pos += 2;
        } else if (flags & (1 << 6)) {
            if (!has(g, pos, 4))
                return std::nullopt;
            m[0] = scale(pos);
            m[3] = scale(pos + 2);
            pos += 4;
        } else if (flags & (1 << 7)) {
            if (!has(g, pos, 8))
                return std::nullopt;
            m[0] = scale(pos);
            m[1] = scale(pos + 2);
            m[2] = scale(pos + 4);
            m[3] = scale(pos + 6);
            pos += 8;
        }
        // Must be set before the `continue` statements below, since they jump straight to the loop
        // test that reads it.
        more = flags & (1 << 5);
        // A component outside the font is drawn as nothing.
        if (component >= m_glyphCount)
            continue;
        std::optional<Outline> part = outline(component, depth + 1);
        if (!part)
            return std::nullopt;
        // A component counts each time it is used, even when its outline comes from the cache.
        // That keeps small glyphs that multiply through nesting within the limit.
        out.points += part->points;
        if (out.points > kMaxOutlinePoints)
            return std::nullopt;
        if (part->box.empty)
            continue;
        // The rasteriser's own transform, scale factors included.
        const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
        // The transform is linear apart from the offset, so its extremes over the box lie at the
        // corners. Testing four corners therefore covers each point inside, though a rotated box
        // may come out larger than the shape.
        for (double x : {part->box.x0, part->box.x1}) {
            for (double y : {part->box.y0, part->box.y1}) {
                const double tx = sx * (m[0] * x + m[2] * y + m[4]);
                const double ty = sy * (m[1] * x + m[3] * y + m[5]);
                // Put as "not within the limit" so that a NaN, for which each comparison is false,
                // is refused as well.
                if (!(std::fabs(tx) <= kCoordinateLimit && std::fabs(ty) <= kCoordinateLimit))
                    return std::nullopt;
                out.box.add(tx, ty);
            }
        }
    }
    return out;
}

} // namespace eng
