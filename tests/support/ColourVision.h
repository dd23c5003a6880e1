#pragma once
// How far apart two colours look to a player with common colour vision and
// with each of the three dichromacies: the colour-blindness simulation of
// Machado, Oliveira and Fernandes (2009) at severity 1, applied in linear
// sRGB, and the CIE76 distance between the results in CIELAB (D65 white).
// About 150 is red against green for common vision; under 40 two colours
// are easily taken for one another.
//
//   const double d = test::ColourVision::leastDistance({255, 0, 0}, {0, 100, 255});   // > 40: told apart
#include <string>

#include "engine/Types.h"

namespace test {

class ColourVision {
  public:
    enum Kind { kCommon, kProtan, kDeutan, kTritan };
    static constexpr Kind kDichromacies[3] = {kProtan, kDeutan, kTritan};

    // The colour as that vision sees it, in 8-bit sRGB.
    static eng::Color3 simulate(eng::Color3 c, Kind kind);
    // CIE76: the straight distance in CIELAB.
    static double labDistance(eng::Color3 a, eng::Color3 b);
    // Both simulated, then measured.
    static double distance(eng::Color3 a, eng::Color3 b, Kind kind);
    // The smallest distance under protan, deutan and tritan vision.
    static double leastDistance(eng::Color3 a, eng::Color3 b);
    // "protan 126.6, deutan 153.8, tritan 133.2" for a failure message.
    static std::string describe(eng::Color3 a, eng::Color3 b);
};

} // namespace test
