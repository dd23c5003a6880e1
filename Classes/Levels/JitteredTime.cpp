/*
 * Shifts a base time at random and converts it to seconds: 1300 gives a range of 326, so a spread
 * of 0 to 325 and 0.975 to 1.625 s.
 */
#include "Levels/JitteredTime.h"

#include <cmath>
#include <cstdint>

#include "engine/Random.h"

double jitteredTime(int baseMs) {
    const uint32_t signDraw = eng::arc4random();
    const uint32_t spreadDraw = eng::arc4random();
    const int sign = (signDraw & 1u) ? -1 : 1;
    const double range = std::trunc(static_cast<double>(baseMs) * 0.25 + 1.0);
    const uint32_t modulus = range >= 1.0 ? static_cast<uint32_t>(range) : 1u;
    const int spread = static_cast<int>(spreadDraw % modulus);
    return static_cast<double>(baseMs + sign * spread) / 1000.0;
}
