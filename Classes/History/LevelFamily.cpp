/*
 * Looks up a level's family and display name in one constant table, and turns a family into its
 * word. Both level lookups go through traits, so they treat out-of-range numbers alike.
 */
#include "History/LevelFamily.h"

#include <algorithm>

namespace {
struct LevelTraits {
    LevelFamily family;
    const char* name;
};

using F = LevelFamily;
// Row i describes level i + 1, so the order matters. With the size fixed at 20, a missing row
// would still compile and leave a null name at the end.
constexpr LevelTraits kLevels[20] = {
    {F::Memory, "Remember path"},             //  1
    {F::Attention, "Watch thimbles"},         //  2
    {F::Attention, "Remove same boxes"},      //  3
    {F::Counting, "Count colour blocks"},     //  4
    {F::Reaction, "Box running"},             //  5
    {F::Attention, "Find numbers"},           //  6
    {F::Reaction, "Catch square"},            //  7
    {F::Attention, "Choose the colour text"}, //  8
    {F::Reaction, "Build tower"},             //  9
    {F::Counting, "Calculate equations"},     // 10
    {F::Memory, "Remember sequence"},         // 11
    {F::Counting, "Colour blinking"},         // 12
    {F::Reaction, "Minimum distance"},        // 13
    {F::Memory, "Remember positions"},        // 14
    {F::Reaction, "Lines running"},           // 15
    {F::Reaction, "Pyramid blinking"},        // 16
    {F::Reaction, "Up gradient"},             // 17
    {F::Reaction, "Push square"},             // 18
    {F::Attention, "Match shape"},            // 19
    {F::Memory, "One block disappears"},      // 20
};

// Clamping keeps the index inside the table: level 0 reads row 0, and level 25 reads row 19, the
// entry for level 20.
const LevelTraits& traits(int level) {
    return kLevels[std::clamp(level, 1, 20) - 1];
}
} // namespace

LevelFamily levelFamily(int level) {
    return traits(level).family;
}

const char* familyName(LevelFamily family) {
    switch (family) {
    case LevelFamily::Memory:
        return "memory";
    case LevelFamily::Attention:
        return "attention";
    case LevelFamily::Counting:
        return "counting";
    case LevelFamily::Reaction:
        // Leaves the switch for the final return, so the function has a result for every path.
        break;
    }
    return "reaction";
}

const char* levelName(int level) {
    return traits(level).name;
}
