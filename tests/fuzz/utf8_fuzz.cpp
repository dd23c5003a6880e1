// UTF-8: every byte sequence decodes to valid code points, no more than there were bytes.
#include "FuzzInput.h"
#include "engine/internal/Utf8.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u32string out = eng::decodeUtf8(fuzz::text(data, size));
    if (out.size() > size)
        std::abort();
    for (char32_t cp : out)
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            std::abort();
    return 0;
}
