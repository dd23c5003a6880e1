// The rules under the social features that need no screen: the packed award
// score, the award messages and the order of the friends ranking.
#include <gtest/gtest.h>

#include "GameApplication.h"
#include "Social/AwardScore.h"
#include "Social/FriendList.h"

namespace {

// Checks three pure rules from tables of cases: packing award counts into a score, choosing an
// award message, and sorting friends by key. Each table row is a small struct with its inputs and
// expected result, fed to a parameterised test. The structs define PrintTo so that a failure names
// the case instead of dumping bytes. The rules connect in the ranking, where the sort key read
// from a packed score decides a friend's place.
struct Packing {
    // Listed from the highest byte to the lowest: eye * 65536 + star * 256 + lightning.
    int eye, star, lightning;
    uint64_t score;
    friend void PrintTo(const Packing& c, std::ostream* os) {
        *os << "eye " << c.eye << ", star " << c.star << ", lightning " << c.lightning;
    }
};

class PackedScore : public ::testing::TestWithParam<Packing> {};

TEST_P(PackedScore, PacksThreeBytesAndCaps) {
    const Packing& p = GetParam();
    EXPECT_EQ(AwardScore::pack(p.eye, p.star, p.lightning), p.score);
}

// For example, 6, 8, 6 packs to 393216 + 2048 + 6 = 395270. The cap 16777215 is 255 in all three
// bytes, and an eye count of 256 would already be one above it.
INSTANTIATE_TEST_SUITE_P(Counts, PackedScore,
                         ::testing::Values(Packing{0, 0, 0, 0}, Packing{1, 2, 3, 66051},
                                           Packing{6, 8, 6, 395270}, Packing{255, 255, 255, 16777215},
                                           // Past three bytes the score stays at the cap.
                                           Packing{256, 0, 0, 16777215}, Packing{1000, 1000, 1000, 16777215}),
                         [](const auto& info) {
                             // Test names must be unique and free of spaces and punctuation, so
                             // the counts are joined with plain words.
                             const Packing& p = info.param;
                             return "Eye" + std::to_string(p.eye) + "Star" + std::to_string(p.star) +
                                    "Lightning" + std::to_string(p.lightning);
                         });

// A plain test can reuse this suite name because the parameterised cases are registered under the
// Counts/ prefix.
TEST(PackedScore, ReadsBackEachKindAndTheSortKey) {
    EXPECT_EQ(AwardScore::count(66051, 1), 1);
    EXPECT_EQ(AwardScore::count(66051, 2), 2);
    EXPECT_EQ(AwardScore::count(66051, 3), 3);
    // The key is the plain sum 1 + 2 + 3, so every kind of award weighs the same in the ranking.
    EXPECT_EQ(AwardScore::sortKey(66051), 6);
    // Kinds run from 1 to 3; a kind outside that range reads as 0 rather than as a neighbouring
    // byte.
    EXPECT_EQ(AwardScore::count(66051, 0), 0);
    EXPECT_EQ(AwardScore::count(66051, 4), 0);
    // Bits above the three bytes belong to no award.
    EXPECT_EQ(AwardScore::sortKey((uint64_t{7} << 24) | 0x010101), 3);
}

struct AwardText {
    int level, kind;
    const char* message;
    friend void PrintTo(const AwardText& c, std::ostream* os) {
        *os << "level " << c.level << ", award " << c.kind;
    }
};

class AwardMessage : public ::testing::TestWithParam<AwardText> {};

TEST_P(AwardMessage, ByLevelElseByKind) {
    const AwardText& t = GetParam();
    EXPECT_EQ(GameApplication::awardMessage(t.level, t.kind, {"Robin", "Vale", "1"}), t.message);
}

// Levels 2, 6, 10 and 15 have their own text, while 1, 7 and 4 fall back to the text of their
// kind. Level 2 and level 4 both give kind 1 yet expect different messages, which shows that the
// level is looked up first.
INSTANTIATE_TEST_SUITE_P(
    Levels, AwardMessage,
    ::testing::Values(
        AwardText{2, 1,
                  "Robin Vale has very high level of attentiveness and concentration! Award earned in "
                  "Zintara game!"},
        AwardText{6, 1,
                  "Only 10% of people has such a great attentiveness and concentration as Robin Vale. Award "
                  "earned in "
                  "Zintara game!"},
        AwardText{
            10, 2,
            "Robin Vale math skills are very high. Not so many people can count so fast! Award earned in "
            "Zintara game."},
        AwardText{15, 3, "Robin Vale has incredible reaction speed! Award earned in Zintara game!"},
        AwardText{1, 2, "Robin Vale has strong memory! Earned award in Zintara! Try it too!"},
        AwardText{7, 3, "Robin Vale has very fast reaction! Earned award in Zintara! Try it too!"},
        AwardText{4, 1, "Robin Vale has strong concentration! Earned award in Zintara! Try it too!"}),
    [](const auto& info) {
        return "Level" + std::to_string(info.param.level) + "Award" + std::to_string(info.param.kind);
    });

struct Ordering {
    const char* name;
    std::vector<int> keys;
    // The original positions in their sorted order.
    std::vector<int> order;
    friend void PrintTo(const Ordering& c, std::ostream* os) { *os << c.name; }
};

class FriendOrder : public ::testing::TestWithParam<Ordering> {};

TEST_P(FriendOrder, AscendingAndStable) {
    const Ordering& o = GetParam();
    // Sorting changes the keys in place, so it works on a copy and the case keeps the unsorted
    // ones for comparison.
    std::vector<int> keys = o.keys;
    std::vector<social::SocialFriend> list;
    // Each friend's id is its starting index, which lets the loop after the sort recover where it
    // came from.
    for (size_t i = 0; i < keys.size(); ++i)
        list.push_back({std::to_string(i), "friend " + std::to_string(i), 0, ""});
    FriendList::sortFriendsArray(keys, list);
    std::vector<int> order, sortedKeys;
    for (size_t i = 0; i < list.size(); ++i) {
        order.push_back(std::stoi(list[i].id));
        // Looks up the key this friend started with; the sorted keys must match this list position
        // by position.
        sortedKeys.push_back(o.keys[static_cast<size_t>(order.back())]);
    }
    EXPECT_EQ(order, o.order);
    EXPECT_EQ(keys, sortedKeys) << "keys travel with their friends";
}

// Equal keys keep their starting order: 5, 2, 5 gives 1, 0, 2, with the first 5 still ahead of the
// second. Mixed repeats this with pairs of 0, 3 and 6 that are not adjacent.
INSTANTIATE_TEST_SUITE_P(Keys, FriendOrder,
                         ::testing::Values(Ordering{"Empty", {}, {}}, Ordering{"One", {4}, {0}},
                                           Ordering{"FiveTwoFive", {5, 2, 5}, {1, 0, 2}},
                                           Ordering{"SwapAtTheFront", {3, 1}, {1, 0}},
                                           Ordering{"Descending", {4, 3, 2, 1, 0}, {4, 3, 2, 1, 0}},
                                           Ordering{"AllEqual", {2, 2, 2, 2}, {0, 1, 2, 3}},
                                           Ordering{"Mixed", {6, 0, 3, 6, 1, 3, 0}, {1, 6, 4, 2, 5, 0, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
