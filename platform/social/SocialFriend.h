#pragma once
// One entry of the high-score list: a friend who plays (or the player).
#include <cstdint>
#include <string>

namespace social {

struct SocialFriend {
    std::string id;
    std::string name;
    // Packed award counts: eye << 16 | star << 8 | lightning.
    uint64_t score = 0;
    // A local file, filled in by the game once the photo has arrived.
    std::string photoPath;
};

} // namespace social
