/*
 * Holds one stored value in a variant and converts it when read. Each reader probes the
 * alternatives in turn and falls through to the caller's default when none is held. Integer reads
 * meet in asInt, which narrows long long, double and text to int by clamping; toBool and toString
 * work from the held value directly, so they don't inherit that narrowing.
 */
#include "engine/internal/StoredValue.h"

#include "engine/internal/TextNumber.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>

namespace eng {

namespace {

int clampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// NaN compares false with both limits, so it is ruled out first. The limits come before the cast
// because converting an out-of-range double to int is undefined. 2.9 gives 2 and -2.9 gives -2.
std::optional<int> realToInt(double v) {
    if (std::isnan(v))
        return std::nullopt;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(std::trunc(v));
}

// A number written as text: "12", " -3 ", "2.5", "1e3".
std::optional<int> textToInt(std::string_view text) {
    std::string_view s = trimmed(text);
    if (s.empty())
        return std::nullopt;
    // Integers go first, so "99999999999" is clamped to INT_MAX without passing through a double.
    if (auto whole = wholeNumber<long long>(s))
        return clampToInt(*whole);
    // Too long for 64 bits, or not a plain integer: try it as a real.
    if (auto real = wholeNumber<double>(s))
        return realToInt(*real);
    return std::nullopt;
}

// The size check must come first: std::equal gets no end for `b`. The casts keep negative char
// values out of tolower, where they are undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

StoredValue StoredValue::ofInteger(long long value) {
    StoredValue v;
    v.m_value = value;
    return v;
}

StoredValue StoredValue::ofReal(double value) {
    StoredValue v;
    v.m_value = value;
    return v;
}

StoredValue StoredValue::ofText(std::string value) {
    StoredValue v;
    v.m_value = std::move(value);
    return v;
}

// The default also covers a held value with no integer reading, such as the text "abc" or a NaN.
int StoredValue::toInt(int defaultValue) const {
    return asInt().value_or(defaultValue);
}

std::optional<int> StoredValue::asInt() const {
    if (auto* i = std::get_if<long long>(&m_value))
        return clampToInt(*i);
    if (auto* d = std::get_if<double>(&m_value))
        return realToInt(*d);
    if (auto* s = std::get_if<std::string>(&m_value))
        return textToInt(*s);
    return std::nullopt;
}

// Doesn't go through asInt, since truncation would turn 0.5 into 0 and so false; here 0.5 is true,
// both as a real and as text.
bool StoredValue::toBool(bool defaultValue) const {
    if (auto* i = std::get_if<long long>(&m_value))
        return *i != 0;
    if (auto* d = std::get_if<double>(&m_value))
        return std::isnan(*d) ? defaultValue : *d != 0.0;
    if (auto* s = std::get_if<std::string>(&m_value)) {
        std::string_view t = trimmed(*s);
        if (equalsIgnoringCase(t, "true") || equalsIgnoringCase(t, "yes"))
            return true;
        if (equalsIgnoringCase(t, "false") || equalsIgnoringCase(t, "no"))
            return false;
        if (auto number = wholeNumber<double>(t))
            return std::isnan(*number) ? defaultValue : *number != 0.0;
        return defaultValue;
    }
    return defaultValue;
}

// Text comes back untrimmed: " 3 " keeps its blanks here, though toInt reads it as 3.
std::string StoredValue::toString(const std::string& defaultValue) const {
    if (auto* i = std::get_if<long long>(&m_value))
        return std::to_string(*i);
    if (auto* d = std::get_if<double>(&m_value))
        return shortestText(*d);
    if (auto* s = std::get_if<std::string>(&m_value))
        return *s;
    return defaultValue;
}

} // namespace eng
