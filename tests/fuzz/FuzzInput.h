#pragma once
// What every harness shares: the input as text or bytes, and a log that
// goes nowhere (a parser's complaints are expected here, not output).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/Log.h"

namespace fuzz {

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const unsigned char> bytes(const uint8_t* data, size_t size) {
    return {data, size};
}

inline void quietLog() {
    static const bool once = [] {
        eng::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)once;
}

} // namespace fuzz
