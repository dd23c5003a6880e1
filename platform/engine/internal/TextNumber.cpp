/*
 * Converts between floating-point numbers and text with the behaviour of std::from_chars and
 * std::to_chars. Both readFloating overloads share readWith and differ only in the C function they
 * pass. shortestText uses std::to_chars where the library has it and otherwise searches for the
 * shortest form with snprintf and strtod.
 */
#include "engine/internal/TextNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

namespace {

// strtod on a copy that ends where the text does, refusing what
// std::from_chars refuses: blanks and '+' in front, hexadecimal.
template <class T, class Convert>
std::from_chars_result readWith(const char* first, const char* last, T& v, Convert convert) {
    // The copy supplies the terminating zero the C functions need.
    std::string text(first, last);
    if (text.empty() || text[0] == '+' || std::strchr(" \t\r\n\f\v", text[0]))
        return {first, std::errc::invalid_argument};
    // Cutting at the x makes "0x1F" read as 0 and stop at the x, instead of reading as 31.
    if (size_t hex = text.find_first_of("xX"); hex != std::string::npos)
        text.resize(hex);
    // The C functions set errno on failure but don't clear it, so an old ERANGE would be mistaken
    // for a new one.
    errno = 0;
    char* end = nullptr;
    T parsed = convert(text.c_str(), &end);
    if (end == text.c_str())
        return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // ERANGE may also accompany a tiny but non-zero result, which is kept. On overflow or
    // underflow to zero `v` stays untouched.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {stop, std::errc::result_out_of_range};
    v = parsed;
    return {stop, std::errc()};
}

} // namespace

std::from_chars_result readFloating(const char* first, const char* last, double& v) {
    return readWith(first, last, v, [](const char* s, char** end) { return std::strtod(s, end); });
}

std::from_chars_result readFloating(const char* first, const char* last, float& v) {
    return readWith(first, last, v, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::string shortestText(double d) {
#ifdef __cpp_lib_to_chars
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return ec == std::errc() ? std::string(buf, end) : std::string();
#else
    if (std::isnan(d))
        return std::signbit(d) ? "-nan" : "nan";
    if (std::isinf(d))
        return d < 0 ? "-inf" : "inf";
    // The fewest significant digits that read back exactly...
    char sci[40];
    // If no shorter form reads back, the loop ends at 17 digits, which always suffice for a
    // double; that form is first printed after the loop.
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, d);
        if (std::strtod(sci, nullptr) == d)
            break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, d);
    // ...written plain or in scientific notation, whichever is shorter
    // (plain on a tie), as std::to_chars does.
    const char* e = std::strchr(sci, 'e');
    int exponent = e ? std::atoi(e + 1) : 0;
    // 0.125 is "1.25e-01": 3 digits, exponent -1, so 3 decimals and the plain form wins. 1e20
    // gives a negative count, taken as 0, and "1e+20" beats 21 digits.
    int decimals = digits - 1 - exponent;
    char plain[400];
    std::snprintf(plain, sizeof plain, "%.*f", decimals > 0 ? decimals : 0, d);
    std::string fixed = plain, scientific = sci;
    return fixed.size() <= scientific.size() ? fixed : scientific;
#endif
}

} // namespace eng
