#pragma once
// Numbers written as text in the files we read (property lists, the
// record): locale-independent, the whole text must be the number, with
// blanks around it and one leading '+' allowed.
//
//   eng::wholeNumber<long long>(" +12 ")   // 12
//   eng::wholeNumber<double>("2.5x")       // nothing
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace eng {

// Without the spaces, tabs, carriage returns and line feeds around it.
inline std::string_view trimmed(std::string_view s) {
    const char* space = " \t\r\n";
    size_t begin = s.find_first_not_of(space);
    if (begin == std::string_view::npos)
        return {};
    size_t end = s.find_last_not_of(space);
    return s.substr(begin, end - begin + 1);
}

// std::from_chars, also for floating point where the standard library lacks
// it (libc++ before 17, as in the browser build).
std::from_chars_result readFloating(const char* first, const char* last, double& v);
std::from_chars_result readFloating(const char* first, const char* last, float& v);
template <class T> std::from_chars_result readNumber(const char* first, const char* last, T& v) {
#ifndef __cpp_lib_to_chars
    if constexpr (std::is_floating_point_v<T>)
        return readFloating(first, last, v);
    else
#endif
        return std::from_chars(first, last, v);
}

// The shortest text that reads back as d, written as std::to_chars writes it.
std::string shortestText(double d);

template <class T> std::optional<T> wholeNumber(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    T v{};
    auto [end, ec] = readNumber(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

} // namespace eng
