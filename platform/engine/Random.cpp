/*
 * Holds two separate generators, one behind arc4random and one behind lrand48, both seeded from
 * the clock at start-up. Random::fixSeed reseeds both and makes later srand48 calls restart both
 * from the same value.
 */
#include "engine/Random.h"

#include <chrono>
#include <optional>

namespace eng {

namespace {
// 48-bit linear congruential generator, the classic drand48 family recurrence.
uint64_t g_lcg = 0x1234ABCD330EULL;
// 64-bit state xorshift-multiply generator for arc4random.
uint64_t g_arc = 0x9E3779B97F4A7C15ULL;
std::optional<uint64_t> g_fixed;

uint64_t splitmix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void seedAll(uint64_t seed) {
    // The seed's low 32 bits sit above a fixed 16-bit tail: seed 1 gives 0x1330E.
    g_lcg = ((seed & 0xFFFFFFFFULL) << 16 | 0x330EULL) & ((1ULL << 48) - 1);
    uint64_t s = seed;
    // The set low bit keeps the state from being zero, which the xorshift steps could never leave.
    g_arc = splitmix(s) | 1;
}

struct ClockSeed {
    ClockSeed() {
        seedAll(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
} g_clockSeed;
} // namespace

uint32_t arc4random() {
    g_arc ^= g_arc >> 12;
    g_arc ^= g_arc << 25;
    g_arc ^= g_arc >> 27;
    return static_cast<uint32_t>((g_arc * 0x2545F4914F6CDD1DULL) >> 32);
}

long lrand48() {
    g_lcg = (0x5DEECE66DULL * g_lcg + 0xB) & ((1ULL << 48) - 1);
    // Keeps the top 31 of 48 bits, so results run from 0 to 2147483647.
    return static_cast<long>(g_lcg >> 17);
}

void srand48(long seed) {
    if (g_fixed) {
        seedAll(*g_fixed);
        return;
    }
    // Without a fixed seed only lrand48 restarts; arc4random goes on undisturbed.
    g_lcg = ((static_cast<uint64_t>(seed) & 0xFFFFFFFFULL) << 16 | 0x330EULL);
}

void Random::fixSeed(uint64_t seed) {
    g_fixed = seed;
    seedAll(seed);
}

void Random::unfixSeed() {
    g_fixed.reset();
}

} // namespace eng
