#include "engine/internal/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, DecodesAndReplacesBadSequences) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"", U""},
        {"Abc", U"Abc"},
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         U"Gr\u00F6\u00DFe"},                // Latin-1 range
        {"DON\xE2\x80\x99T", U"DON\u2019T"}, // curly apostrophe
        {"\xF0\x9F\x98\x80", U"\U0001F600"}, // four bytes
        {"\xFF"
         "A",
         U"\uFFFDA"}, // invalid lead byte
        {"\x80"
         "A",
         U"\uFFFDA"}, // stray continuation
        {"\xE2\x82"
         "A",
         U"\uFFFDA"},                    // truncated, then carries on
        {"\xC0\xAF", U"\uFFFD"},         // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD"},     // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD"}, // beyond U+10FFFF
        {"\xC3", U"\uFFFD"},             // cut at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::decodeUtf8(c.text), c.expected) << c.text;
}

} // namespace
