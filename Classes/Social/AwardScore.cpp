/*
 * Folds three award counts into one capped integer and reads each back by shifting and masking.
 */
#include "Social/AwardScore.h"

#include <algorithm>

#include "HostCalls.h"

uint64_t AwardScore::pack(int eye, int star, int lightning) {
    // Counters never go negative in play; a damaged record must not wrap round.
    int64_t packed =
        int64_t{std::max(eye, 0)} * 65536 + int64_t{std::max(star, 0)} * 256 + std::max(lightning, 0);
    // Eye 256 alone makes 16777216, one over the cap, and is stored as 16777215.
    return std::min<uint64_t>(static_cast<uint64_t>(packed), kMaxScore);
}

uint64_t AwardScore::playerScore() {
    return pack(HostCalls::awardsCount(1), HostCalls::awardsCount(2), HostCalls::awardsCount(3));
}

int AwardScore::count(uint64_t score, int kind) {
    if (kind < 1 || kind > 3)
        return 0;
    // Kind 1 shifts by 16, kind 2 by 8, kind 3 by 0.
    const int shift = (3 - kind) * 8;
    return static_cast<int>((score >> shift) & 0xFF);
}

int AwardScore::sortKey(uint64_t score) {
    return count(score, 1) + count(score, 2) + count(score, 3);
}
