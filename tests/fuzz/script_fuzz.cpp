// Desktop scripts: commands with finite, bounded values, or one error naming a line.
#include "FuzzInput.h"
#include "host/desktop/ScriptParser.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    desktop::Script s = desktop::ScriptParser::parse(fuzz::text(data, size), "fuzz.txt");
    if (!s.ok() && !s.commands.empty())
        std::abort();
    for (const auto& c : s.commands) {
        if (!(c.seconds >= 0 && c.seconds <= desktop::ScriptParser::kMaxWaitSeconds))
            std::abort();
        if (!std::isfinite(c.at.x) || !std::isfinite(c.at.y))
            std::abort();
    }
    // Error messages show the bad word escaped: printable ASCII only.
    for (char c : s.error)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            std::abort();
    return 0;
}
