#pragma once
// UTF-8 to code points for text layout.
//
//   for (char32_t cp : eng::decodeUtf8("Größe")) ...
//
// Malformed, overlong, surrogate or out-of-range sequences each become one
// U+FFFD, and decoding carries on after them.
#include <string>
#include <string_view>

namespace eng {

std::u32string decodeUtf8(std::string_view text);

} // namespace eng
