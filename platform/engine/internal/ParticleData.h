#pragma once
// An emitter's settings, read from a particle .plist.
//
//   if (auto p = eng::loadParticles("stars.plist")) emitter->configure(*p);
//
// Every key is optional; the defaults below stand in for absent ones, and a
// value of the wrong type, not finite or beyond kMaxMagnitude is treated as
// absent (with a log line). A count beyond 0..kMaxCount is clamped (logged).
#include "engine/resources/ResourcePath.h"

#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct ParticleData {
    // More particles than this at once is a damaged file, not an effect.
    static constexpr int kMaxCount = 2000;
    // Reals beyond this size (or not finite) are damaged values.
    static constexpr double kMaxMagnitude = 1e6;

    struct Color {
        float r = 1, g = 1, b = 1, a = 1; // 0..1
    };

    std::string texture;                // image file name; "" draws nothing
    int count = 100;                    // most particles alive at once
    float duration = -1;                // seconds of emitting; -1 = forever
    float emissionRate = 100;           // particles per second; absent = count / life (count when life <= 0)
    float life = 1, lifeVariance = 0;   // seconds
    float speed = 0, speedVariance = 0; // units per second
    float angle = 0, angleVariance = 0; // degrees, 0 = +x, counter-clockwise
    float gravityX = 0, gravityY = 0;   // units per second squared
    float positionVarianceX = 0, positionVarianceY = 0; // "positionVariance" {x,y}
    float startSize = 32, startSizeVariance = 0;        // units
    float endSize = -1, endSizeVariance = 0;            // -1 = same as start
    Color startColor, startColorVariance{0, 0, 0, 0};
    Color endColor, endColorVariance{0, 0, 0, 0}; // endColor absent = startColor
    float startSpin = 0, endSpin = 0;             // degrees; endSpin absent = startSpin
};

// Nothing when the XML is malformed or its top is not a dict (logged, naming `source`).
std::optional<ParticleData> parseParticles(std::string_view xml, std::string_view source);
// Reads and parses a resource; failures are reported through `res` as a "particle file".
std::optional<ParticleData> loadParticles(std::string_view name, ResourcePath& res = ResourcePath::shared());

} // namespace eng
