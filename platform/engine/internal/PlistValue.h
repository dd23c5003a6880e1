#pragma once
// XML property lists as a value tree.
//
//   std::optional<eng::PlistValue> root = eng::parsePlist(xmlText, "sheet.plist");
//   if (root && root->isDict())
//       if (const eng::PlistValue* v = root->find("texture")) name = v->asString();
//   auto size = eng::parsePair("{128,64}");        // std::array<float, 2>
//
// Malformed XML gives nothing and one log line naming the source; it never throws.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class PlistValue {
  public:
    enum class Type { String, Integer, Real, Bool, Array, Dict };
    using Array = std::vector<PlistValue>;
    // Keys in file order; a repeated key keeps both entries, find() sees the first.
    using Dict = std::vector<std::pair<std::string, PlistValue>>;

    PlistValue() = default; // an empty string
    static PlistValue makeString(std::string s);
    static PlistValue makeInteger(long long v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);
    static PlistValue makeArray(Array items);
    static PlistValue makeDict(Dict entries);

    Type type() const { return m_type; }
    bool isString() const { return m_type == Type::String; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Real; }
    bool isArray() const { return m_type == Type::Array; }
    bool isDict() const { return m_type == Type::Dict; }

    // The string, or "" for other types.
    const std::string& asString() const;
    // Integer or real (truncated, clamped to the range; NaN gives `fallback`),
    // bool as 0/1; `fallback` for other types.
    long long asInteger(long long fallback = 0) const;
    // Integer or real, bool as 0/1; `fallback` for other types.
    double asReal(double fallback = 0.0) const;
    // Bool, or a non-zero number; `fallback` for other types.
    bool asBool(bool fallback = false) const;
    // Items or entries; empty for other types.
    const Array& array() const;
    const Dict& dict() const;
    // Dict lookup; nullptr when absent or not a dict.
    const PlistValue* find(std::string_view key) const;

  private:
    Type m_type = Type::String;
    std::string m_string;
    long long m_integer = 0;
    double m_real = 0.0;
    bool m_bool = false;
    Array m_array;
    Dict m_dict;
};

// Parses a whole document (<plist> around one value, or a bare value element).
// `source` names the text in log lines.
std::optional<PlistValue> parsePlist(std::string_view xml, std::string_view source);

// "{a,b}" and "{a,b,c,d}" (braces and spaces are ignored, so "{{x,y},{w,h}}"
// also reads as four numbers). Nothing unless exactly that many numbers.
std::optional<std::array<float, 2>> parsePair(std::string_view text);
std::optional<std::array<float, 4>> parseQuad(std::string_view text);

} // namespace eng
