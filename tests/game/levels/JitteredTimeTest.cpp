// The varying durations of the counting and reaction games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Levels/JitteredTime.h"
#include "engine/Random.h"

namespace {

struct JitterCase {
    int baseMs;
    // The limits are the base less and plus a quarter, with the quarter cut to whole milliseconds:
    // 750 gives 187.5, taken as 187, hence 0.563 to 0.937. For a base of 1 or 0 the quarter comes
    // to nothing and both limits meet.
    double shortest, longest; // seconds
    friend void PrintTo(const JitterCase& c, std::ostream* os) { *os << c.baseMs << " ms"; }
};

class JitteredTimeTest : public ::testing::TestWithParam<JitterCase> {
  protected:
    // A fixed seed gives the same draws on each run, so the statistical checks can't pass once and
    // fail the next time.
    void SetUp() override { eng::Random::fixSeed(7); }
    void TearDown() override { eng::Random::unfixSeed(); }
};

TEST_P(JitteredTimeTest, StaysWithinAQuarterAndReachesBothEnds) {
    const JitterCase& c = GetParam();
    double lo = 1e9, hi = -1e9, sum = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const double t = jitteredTime(c.baseMs);
        lo = std::min(lo, t);
        hi = std::max(hi, t);
        sum += t;
    }
    EXPECT_GE(lo, c.shortest - 1e-9);
    EXPECT_LE(hi, c.longest + 1e-9);
    const double range = c.longest - c.shortest;
    // The shortest draw must come within 1% of the range of its limit: for 6000 ms the range is 3
    // s, so at most 4.53 s.
    EXPECT_LE(lo - c.shortest, range * 0.01 + 1e-9);
    EXPECT_LE(c.longest - hi, range * 0.01 + 1e-9);
    // Shorter and longer alike.
    EXPECT_NEAR(sum / kDraws, c.baseMs / 1000.0, range * 0.02 + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Bases, JitteredTimeTest,
                         ::testing::Values(JitterCase{6000, 4.5, 7.5}, JitterCase{9000, 6.75, 11.25},
                                           JitterCase{750, 0.563, 0.937}, JitterCase{250, 0.188, 0.312},
                                           JitterCase{1, 0.001, 0.001}, JitterCase{0, 0, 0}),
                         [](const auto& info) { return std::to_string(info.param.baseMs) + "ms"; });

} // namespace
