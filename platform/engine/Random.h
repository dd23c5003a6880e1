#pragma once
// The game's random numbers. Never the C library's: these generators belong
// to the engine, so a run can be replayed with a fixed seed.
#include <cstdint>

namespace eng {

uint32_t arc4random();
long lrand48();
void srand48(long seed);

class Random {
  public:
    // Seeds both generators. With a fixed seed, later srand48 calls (the
    // game seeds from the clock) reseed with the fixed value instead.
    static void fixSeed(uint64_t seed);
    static void unfixSeed();
};

} // namespace eng
