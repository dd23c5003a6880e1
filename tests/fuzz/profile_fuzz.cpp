// The offline social profile: a checked profile, or a reason.
#include "FuzzInput.h"
#include "social/SocialProfile.h"

#include <cstdlib>

// Aborts when a refused profile comes without a reason, or when an accepted one holds a high score
// above the limit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto profile = social::SocialProfile::parse(std::string(fuzz::text(data, size)), why);
    if (!profile) {
        if (why.empty())
            std::abort();
        return 0;
    }
    // The limit is inclusive: 16777215 passes, 16777216 aborts.
    for (const auto& f : profile->highScores())
        if (f.score > 16777215)
            std::abort();
    (void)profile->photoFileOf(profile->player.id);
    return 0;
}
