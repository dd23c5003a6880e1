// The engine's own random numbers: a fixed seed replays the same game even
// though the game seeds from the clock, and lrand48 keeps its classic range.
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// The game mixes both generators; so does this.
std::vector<uint64_t> draw(int n) {
    std::vector<uint64_t> v;
    for (int i = 0; i < n; ++i) {
        v.push_back(eng::arc4random());
        v.push_back(static_cast<uint64_t>(eng::lrand48()));
    }
    return v;
}

class RandomTest : public ::testing::Test {
  protected:
    void TearDown() override { eng::Random::unfixSeed(); }
};

TEST_F(RandomTest, AFixedSeedReplaysTheSameSequenceWhateverTheClockSeed) {
    eng::Random::fixSeed(42);
    eng::srand48(static_cast<long>(time(nullptr)));
    const auto first = draw(500);

    eng::Random::fixSeed(42);
    eng::srand48(static_cast<long>(time(nullptr)) + 12345);
    EXPECT_EQ(draw(500), first);

    eng::Random::fixSeed(42);
    EXPECT_EQ(draw(500), first);

    eng::Random::fixSeed(43);
    EXPECT_NE(draw(500), first);
}

TEST_F(RandomTest, Lrand48StaysBelowTwoToThe31) {
    for (uint64_t seed : {0ull, 1ull, 42ull, 0xFFFFFFFFull, 0xDEADBEEFCAFEull}) {
        eng::Random::fixSeed(seed);
        // long is 32 bits on wasm32: the bounds need a wider type.
        const int64_t top = int64_t{1} << 31;
        int64_t lo = top, hi = -1;
        for (int i = 0; i < 20000; ++i) {
            int64_t v = eng::lrand48();
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_GE(lo, 0) << seed;
        EXPECT_LT(hi, top) << seed;
        EXPECT_GT(hi, top / 2) << seed; // the top bit is used
    }
}

TEST_F(RandomTest, UnfixedSrand48GivesTheClassicSequence) {
    // The 48-bit generator is the POSIX one; the C library's serves as the reference.
    for (long seed : {0L, 1L, 1700000000L, -5L}) {
        eng::srand48(seed);
        ::srand48(seed);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(eng::lrand48(), ::lrand48()) << "seed " << seed << " draw " << i;
    }
}

TEST_F(RandomTest, Arc4randomCoversTheFull32Bits) {
    eng::Random::fixSeed(7);
    uint32_t ored = 0, anded = 0xFFFFFFFFu;
    for (int i = 0; i < 1000; ++i) {
        uint32_t v = eng::arc4random();
        ored |= v;
        anded &= v;
    }
    EXPECT_EQ(ored, 0xFFFFFFFFu);
    EXPECT_EQ(anded, 0u);
}

} // namespace
