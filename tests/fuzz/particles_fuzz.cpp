// Particle files: every setting ends up finite and in range, or the file is refused.
#include "FuzzInput.h"
#include "engine/internal/ParticleData.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    if (auto p = eng::parseParticles(fuzz::text(data, size), "fuzz.plist")) {
        if (p->count < 0 || p->count > eng::ParticleData::kMaxCount)
            std::abort();
        for (float v : {p->duration, p->emissionRate, p->life, p->lifeVariance, p->speed, p->angle,
                        p->startSize, p->endSize, p->startSpin, p->endSpin, p->gravityX, p->gravityY})
            if (!std::isfinite(v))
                std::abort();
    }
    return 0;
}
