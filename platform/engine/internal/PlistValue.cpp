/*
 * Reads an XML property list into a tree of PlistValue objects and provides the typed access to
 * them. parsePlist() first measures the nesting on the raw text, then lets RapidXML parse a
 * private copy, and finally Reader turns the nodes into values, copying their text. Errors inside
 * Reader travel up as false with one message, which parsePlist() logs. The accessors do not fail
 * on a value of another type; they return a fallback, an empty object or null.
 */
#include "engine/internal/PlistValue.h"

#include "engine/Log.h"
#include "engine/internal/TextNumber.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>
#include <rapidxml.hpp>

namespace eng {

namespace {

// Deeper nesting than this is not a file we wrote.
constexpr int kMaxDepth = 64;

// Splits at commas and drops braces wherever they stand. "{3,4}" with N = 2 gives the parts "{3"
// and "4}", cleaned to "3" and "4"; the next start is 6, past the length of 5, and the loop ends
// with count = 2.
template <size_t N> std::optional<std::array<float, N>> parseNumbers(std::string_view text) {
    std::array<float, N> out{};
    size_t count = 0;
    size_t start = 0;
    // "<=" and not "<", so the empty part after a trailing comma is seen as well: "1,2," has three
    // parts and is refused as a pair.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view part = text.substr(start, end - start);
        std::string cleaned;
        for (char c : part)
            if (c != '{' && c != '}')
                cleaned += c;
        std::optional<float> v;
        // Once N numbers are stored, a further part leaves `v` empty and the text is refused,
        // which also keeps the write to `out` in bounds.
        if (count < N)
            v = wholeNumber<float>(cleaned);
        if (!v)
            return std::nullopt;
        out[count++] = *v;
        start = end + 1;
    }
    // Catches too few numbers; too many have already been refused in the loop.
    if (count != N)
        return std::nullopt;
    return out;
}

// Whether elements nest deeper than `limit` anywhere in the text. The XML
// parser recurses once per level and would run out of stack on a hostile
// file long before our own depth check sees it, so this looks first. It
// skips what the parser skips (comments, CDATA, processing instructions,
// declarations) and counts every element start the parser would descend into.
bool nestsDeeperThan(std::string_view xml, int limit) {
    int depth = 0;
    size_t i = 0;
    // An end mark that is missing moves `i` to the end of the text, which finishes the scan.
    auto skipPast = [&](std::string_view end) {
        size_t at = xml.find(end, i);
        i = at == std::string_view::npos ? xml.size() : at + end.size();
    };
    while ((i = xml.find('<', i)) != std::string_view::npos) {
        std::string_view rest = xml.substr(i);
        if (rest.starts_with("<!--")) {
            // Steps over the opening mark first, so that its own characters cannot serve as the
            // end: "<!-->" does not close itself.
            i += 4;
            skipPast("-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i += 9;
            skipPast("]]>");
        } else if (rest.starts_with("<?")) {
            i += 2;
            skipPast("?>");
        } else if (rest.starts_with("<!")) {
            // A declaration, brackets and all.
            int brackets = 0;
            // A '>' inside square brackets, as in a DOCTYPE with its own declarations, does not
            // end the declaration.
            for (i += 2; i < xml.size(); ++i) {
                if (xml[i] == '[')
                    ++brackets;
                else if (xml[i] == ']')
                    --brackets;
                else if (xml[i] == '>' && brackets <= 0)
                    break;
            }
            ++i;
        } else if (rest.starts_with("</")) {
            // A stray closing tag must not buy extra levels further on.
            depth = std::max(0, depth - 1);
            i += 2;
            skipPast(">");
        } else {
            // An element start: to its '>', quoted attribute values skipped.
            char quote = 0;
            for (++i; i < xml.size(); ++i) {
                char c = xml[i];
                // Inside quotes only the same quote character counts, so a '>' or the other kind
                // of quote in an attribute value is passed over.
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            // A self-closing element has no content to descend into and leaves the depth as it is.
            // With a limit of 2, "<a><b><c/>" passes and "<a><b><c>" does not.
            const bool selfClosing = i < xml.size() && xml[i - 1] == '/';
            ++i;
            if (!selfClosing && ++depth > limit)
                return true;
        }
    }
    return false;
}

// Converts parsed nodes into values by recursion. `error` is shared by all levels of one run.
struct Reader {
    std::string error;

    bool fail(std::string what) {
        // Keeps the first message only, the one closest to the cause, and returns false so that
        // callers can write "return fail(...)".
        if (error.empty())
            error = std::move(what);
        return false;
    }

    static std::string_view nameOf(const rapidxml::xml_node<>* node) {
        return std::string_view(node->name(), node->name_size());
    }
    static std::string_view textOf(const rapidxml::xml_node<>* node) {
        return std::string_view(node->value(), node->value_size());
    }
    // Steps over nodes that are not elements, such as text between the tags; nextElement() does
    // the same for siblings.
    static const rapidxml::xml_node<>* firstElement(const rapidxml::xml_node<>* parent) {
        for (auto* n = parent->first_node(); n; n = n->next_sibling())
            if (n->type() == rapidxml::node_element)
                return n;
        return nullptr;
    }
    static const rapidxml::xml_node<>* nextElement(const rapidxml::xml_node<>* node) {
        for (auto* n = node->next_sibling(); n; n = n->next_sibling())
            if (n->type() == rapidxml::node_element)
                return n;
        return nullptr;
    }

    // `depth` is 0 for the outermost value. Arrays and dicts are built in a local container and
    // moved into `out` at the end, so a failure inside one leaves `out` unassigned at that level.
    bool read(const rapidxml::xml_node<>* node, PlistValue& out, int depth) {
        if (depth > kMaxDepth)
            return fail("nested too deeply");
        std::string_view tag = nameOf(node);
        // Dates and data stay as the text in the file; nothing is decoded.
        if (tag == "string" || tag == "date" || tag == "data") {
            out = PlistValue::makeString(std::string(textOf(node)));
        } else if (tag == "integer") {
            std::optional<long long> v = wholeNumber<long long>(textOf(node));
            if (!v)
                return fail("bad integer \"" + std::string(textOf(node)) + "\"");
            out = PlistValue::makeInteger(*v);
        } else if (tag == "real") {
            std::optional<double> v = wholeNumber<double>(textOf(node));
            if (!v)
                return fail("bad real \"" + std::string(textOf(node)) + "\"");
            out = PlistValue::makeReal(*v);
        } else if (tag == "true" || tag == "false") {
            out = PlistValue::makeBool(tag == "true");
        } else if (tag == "array") {
            PlistValue::Array items;
            for (auto* n = firstElement(node); n; n = nextElement(n)) {
                // The element is created first and filled in place. The recursive call does not
                // touch `items` itself, so the reference from back() stays valid.
                items.emplace_back();
                if (!read(n, items.back(), depth + 1))
                    return false;
            }
            out = PlistValue::makeArray(std::move(items));
        } else if (tag == "dict") {
            PlistValue::Dict entries;
            // Each round takes two elements, a key and its value. Setting n to the value at the
            // end makes the loop's own step land on the next key.
            for (auto* n = firstElement(node); n; n = nextElement(n)) {
                if (nameOf(n) != "key")
                    return fail("<" + std::string(nameOf(n)) + "> where a <key> belongs");
                const rapidxml::xml_node<>* valueNode = nextElement(n);
                if (!valueNode)
                    return fail("key \"" + std::string(textOf(n)) + "\" has no value");
                // Entries are appended in file order without looking for duplicates; find()
                // decides which one counts.
                entries.emplace_back(std::string(textOf(n)), PlistValue());
                if (!read(valueNode, entries.back().second, depth + 1))
                    return false;
                n = valueNode;
            }
            out = PlistValue::makeDict(std::move(entries));
        } else {
            return fail("unknown element <" + std::string(tag) + ">");
        }
        return true;
    }
};

} // namespace

PlistValue PlistValue::makeString(std::string s) {
    PlistValue v;
    // The type is not set here, so this depends on a new PlistValue starting out as Type::String.
    v.m_string = std::move(s);
    return v;
}

PlistValue PlistValue::makeInteger(long long i) {
    PlistValue v;
    v.m_type = Type::Integer;
    v.m_integer = i;
    return v;
}

PlistValue PlistValue::makeReal(double r) {
    PlistValue v;
    v.m_type = Type::Real;
    v.m_real = r;
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.m_type = Type::Bool;
    v.m_bool = b;
    return v;
}

PlistValue PlistValue::makeArray(Array items) {
    PlistValue v;
    v.m_type = Type::Array;
    v.m_array = std::move(items);
    return v;
}

PlistValue PlistValue::makeDict(Dict entries) {
    PlistValue v;
    v.m_type = Type::Dict;
    v.m_dict = std::move(entries);
    return v;
}

const std::string& PlistValue::asString() const {
    // A static object, because the function returns a reference that must remain valid after the
    // call. array() and dict() do likewise.
    static const std::string empty;
    return m_type == Type::String ? m_string : empty;
}

long long PlistValue::asInteger(long long fallback) const {
    switch (m_type) {
    case Type::Integer:
        return m_integer;
    case Type::Real:
        // A file may hold any real: NaN gives the fallback, the rest is clamped.
        if (std::isnan(m_real))
            return fallback;
        // Converting a double outside the range of long long is undefined. The bound lies a little
        // below 2^63, about 9.223e18, so whatever passes both tests converts; the rest of the
        // range towards zero loses its fraction.
        if (m_real >= 9.2e18)
            return LLONG_MAX;
        if (m_real <= -9.2e18)
            return LLONG_MIN;
        return static_cast<long long>(m_real);
    case Type::Bool:
        return m_bool ? 1 : 0;
    default:
        return fallback;
    }
}

double PlistValue::asReal(double fallback) const {
    switch (m_type) {
    case Type::Integer:
        return static_cast<double>(m_integer);
    case Type::Real:
        return m_real;
    case Type::Bool:
        return m_bool ? 1.0 : 0.0;
    default:
        return fallback;
    }
}

// Any number other than 0 is true, but a string such as "true" gives the fallback.
bool PlistValue::asBool(bool fallback) const {
    switch (m_type) {
    case Type::Bool:
        return m_bool;
    case Type::Integer:
        return m_integer != 0;
    case Type::Real:
        return m_real != 0.0;
    default:
        return fallback;
    }
}

const PlistValue::Array& PlistValue::array() const {
    static const Array empty;
    return m_type == Type::Array ? m_array : empty;
}

const PlistValue::Dict& PlistValue::dict() const {
    static const Dict empty;
    return m_type == Type::Dict ? m_dict : empty;
}

// A linear search that stops at the first match, so of two equal keys the earlier one counts. The
// pointer leads into this object and lasts only as long as its dict is left unchanged. A value
// that is not a dict answers like a dict without the key.
const PlistValue* PlistValue::find(std::string_view key) const {
    if (m_type != Type::Dict)
        return nullptr;
    for (const auto& [k, v] : m_dict)
        if (k == key)
            return &v;
    return nullptr;
}

std::optional<PlistValue> parsePlist(std::string_view xml, std::string_view source) {
    // Reader allows depths 0 to 64, which is 65 nested elements, and the <plist> wrapper adds one:
    // 66 = kMaxDepth + 2.
    if (nestsDeeperThan(xml, kMaxDepth + 2)) {
        log("Property list \"%.*s\": nested too deeply", static_cast<int>(source.size()), source.data());
        return std::nullopt;
    }
    // RapidXML parses in place and needs a terminating zero.
    std::vector<char> buffer(xml.begin(), xml.end());
    // The nodes point into this buffer, so it has to live until Reader has finished with them.
    buffer.push_back('\0');
    // The document carries a large static pool; keep it off the stack.
    auto doc = std::make_unique<rapidxml::xml_document<>>();
    Reader reader;
    try {
        // With this flag a closing tag that does not match its opening tag is an error; RapidXML
        // does not compare the names otherwise.
        doc->parse<rapidxml::parse_validate_closing_tags>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        log("Property list \"%.*s\": malformed XML (%s)", static_cast<int>(source.size()), source.data(),
            e.what());
        return std::nullopt;
    }
    // The wrapper is optional: a bare <dict> at the top is read as well. Only the first element at
    // this level is used.
    const rapidxml::xml_node<>* top = Reader::firstElement(doc.get());
    if (top && Reader::nameOf(top) == "plist")
        top = Reader::firstElement(top);
    PlistValue value;
    if (!top) {
        // Only the message matters here; the result is ignored because both failures end at the
        // log line below.
        reader.fail("no value");
    } else if (reader.read(top, value, 0)) {
        return value;
    }
    log("Property list \"%.*s\": %s", static_cast<int>(source.size()), source.data(), reader.error.c_str());
    return std::nullopt;
}

// Accepts "{x,y}" with or without the braces; any other number of parts gives nullopt.
std::optional<std::array<float, 2>> parsePair(std::string_view text) {
    return parseNumbers<2>(text);
}

std::optional<std::array<float, 4>> parseQuad(std::string_view text) {
    return parseNumbers<4>(text);
}

} // namespace eng
