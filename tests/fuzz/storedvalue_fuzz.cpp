// A value as a player may have stored it by hand: the first byte picks
// integer, real or text; every typed read gives an answer.
#include "FuzzInput.h"
#include "engine/internal/StoredValue.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    eng::StoredValue v;
    const uint8_t kind = data[0] % 3;
    ++data;
    --size;
    if (kind == 0 && size >= 8) {
        long long i = 0;
        std::memcpy(&i, data, sizeof i);
        v = eng::StoredValue::ofInteger(i);
    } else if (kind == 1 && size >= 8) {
        double d = 0;
        std::memcpy(&d, data, sizeof d);
        v = eng::StoredValue::ofReal(d);
    } else {
        v = eng::StoredValue::ofText(std::string(fuzz::text(data, size)));
    }
    (void)v.toInt(-777);
    (void)v.toBool(false);
    (void)v.toString("default");
    return 0;
}
