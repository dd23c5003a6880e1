// Property lists: any text gives a value tree or nothing, never a crash.
#include "FuzzInput.h"
#include "engine/internal/PlistValue.h"

#include <functional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    auto value = eng::parsePlist(fuzz::text(data, size), "fuzz.plist");
    if (value) {
        // Walk it the way the readers do.
        std::function<void(const eng::PlistValue&)> walk = [&](const eng::PlistValue& v) {
            (void)v.asInteger();
            (void)v.asReal();
            (void)v.asBool();
            (void)eng::parseQuad(v.asString());
            for (const auto& item : v.array())
                walk(item);
            for (const auto& [key, item] : v.dict()) {
                (void)v.find(key);
                walk(item);
            }
        };
        walk(*value);
    }
    return 0;
}
