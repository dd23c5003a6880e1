#pragma once
// The award counts packed into one score, as the game posts it for the
// player and reads it back for friends: one byte per award kind, eye
// (concentration) highest, then star (memory), then lightning (reaction).
#include <cstdint>

class AwardScore {
  public:
    AwardScore() = delete;

    static constexpr uint64_t kMaxScore = 16777215; // three bytes

    // eye × 65536 + star × 256 + lightning, capped at three bytes.
    static uint64_t pack(int eye, int star, int lightning);
    // The player's own, from the award counters of the record.
    static uint64_t playerScore();

    // The count of one kind (1 eye, 2 star, 3 lightning) in a packed score; 0 for other kinds.
    static int count(uint64_t score, int kind);
    // What the friends ranking sorts by: the three counts added up.
    static int sortKey(uint64_t score);
};
