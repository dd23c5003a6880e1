// The player record: keys, defaults, award marks and the invite rewards.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "HostCalls.h"
#include "LevelFlow/Awards.h"
#include "engine/store/MemoryStore.h"

namespace {

// Knows whether the last write has been flushed.
class FlushWatchingStore : public eng::MemoryStore {
  public:
    // Each of the three setters notes the key and then stores the value as usual, so reads behave
    // as in a plain MemoryStore.
    void setInt(const std::string& k, int v) override {
        wrote(k);
        MemoryStore::setInt(k, v);
    }
    void setBool(const std::string& k, bool v) override {
        wrote(k);
        MemoryStore::setBool(k, v);
    }
    void setString(const std::string& k, const std::string& v) override {
        wrote(k);
        MemoryStore::setString(k, v);
    }
    // A memory store has nothing to bring to disk, so clearing the flag is all that is needed to
    // prove the call was made.
    void flush() override { unflushed = false; }
    void wrote(const std::string& k) {
        unflushed = true;
        lastKey = k;
    }
    bool unflushed = false;
    // The key of the latest write. Tests empty it first and then look whether it stayed empty to
    // show that nothing was written.
    std::string lastKey;
};

class HostCallsTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so each one starts with an empty store behind
    // HostCalls.
    void SetUp() override { eng::KeyValueStore::setShared(&store); }
    // The shared pointer must not outlast the store, which goes away with the fixture.
    void TearDown() override { eng::KeyValueStore::setShared(nullptr); }
    FlushWatchingStore store;
};

std::string marks(std::initializer_list<int> earnedLevels, size_t length = 200) {
    std::string s(length, 'l');
    for (int level : earnedLevels)
        s[level - 1] = 'I';
    return s;
}

TEST_F(HostCallsTest, FreshRecordReadsTheDefaults) {
    EXPECT_EQ(HostCalls::cheatsCount(), 0);
    EXPECT_FALSE(HostCalls::cheatsSavedInDefault());
    EXPECT_EQ(HostCalls::countInvitedFriends(), 0);
    EXPECT_FALSE(HostCalls::fbLinkIsShared());
    EXPECT_FALSE(HostCalls::isBlackSkin());
    // Covers all twenty levels, since with no stored marks each of them must read as not earned.
    for (int level = 1; level <= 20; ++level)
        EXPECT_FALSE(HostCalls::awardSavedForLevel(level)) << level;
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_EQ(HostCalls::awardsCount(kind), 0);
}

TEST_F(HostCallsTest, EveryWriteLandsUnderItsKeyAndIsFlushed) {
    struct Case {
        const char* key;
        std::function<void()> write;
    };
    // The rows run in order on one store, so their effects add up: 2 and 1 cheats make the 3
    // checked at the end. getLevelsCount is among the writes because reading the count also stores
    // it.
    const Case cases[] = {
        {"plainInt", [] { HostCalls::saveIntegerValueForKey(4, "plainInt"); }},
        {"plainBool", [] { HostCalls::saveBoolValueForKey(true, "plainBool"); }},
        {"cheatsState", [] { HostCalls::addCheats(2); }},
        {"cheatsState", [] { HostCalls::addCheatsGetTotal(1); }},
        {"levelsCount", [] { HostCalls::setLevelsCount(6); }},
        {"levelsCount", [] { HostCalls::getLevelsCount(); }},
        {"awardState", [] { HostCalls::setAwardForLevel(2); }},
        {"awardEye", [] { HostCalls::addAwardGetTotal(1); }},
        {"awardStar", [] { HostCalls::addAward(2); }},
        {"awardLight", [] { HostCalls::addAwardGetTotal(3); }},
        {"fbInvite", [] { HostCalls::setInvitedFriends(1); }},
        {"fbLink", [] { HostCalls::fbLinkShareCallback(); }},
        {"blackSkin", [] { HostCalls::setBlackSkin(true); }},
        {"statsBadge", [] { HostCalls::setStatsBadgePresent(true); }},
        {"warningPresent", [] { HostCalls::setWarningPresent(); }},
    };
    for (auto& c : cases) {
        // Without this, a second row for the same key would pass on the write of the row before
        // it.
        store.lastKey.clear();
        c.write();
        EXPECT_EQ(store.lastKey, c.key);
        // A write followed by no flush would leave the flag set. A call that writes nothing can't
        // slip through either, as lastKey would still be empty.
        EXPECT_FALSE(store.unflushed) << c.key;
    }
    EXPECT_EQ(HostCalls::cheatsCount(), 3);
    EXPECT_EQ(HostCalls::getLevelsCount(), 6);
    EXPECT_EQ(HostCalls::awardsCount(1), 1);
    EXPECT_EQ(HostCalls::awardsCount(2), 1);
    EXPECT_EQ(HostCalls::awardsCount(3), 1);
    EXPECT_TRUE(HostCalls::fbLinkIsShared() && HostCalls::isBlackSkin() && HostCalls::isStatsBadgePresent() &&
                HostCalls::isWarningPresent());
}

TEST_F(HostCallsTest, CheatCountIsStoredEvenAtZeroAndNeverClamped) {
    store.setInt("cheatsState", 0);
    // It is the key's presence that counts, not its value: a player who has used up all cheats is
    // not a new one.
    EXPECT_TRUE(HostCalls::cheatsSavedInDefault());
    HostCalls::addCheats(2);
    HostCalls::addCheats(-3);
    // 0 + 2 - 3 is stored as -1. The default of 99 would show up if the key were missing.
    EXPECT_EQ(store.getInt("cheatsState", 99), -1);
    // Adding goes on from the negative count: -1 + 4 = 3.
    EXPECT_EQ(HostCalls::addCheatsGetTotal(4), 3);
}

TEST_F(HostCallsTest, LevelsCountIsAtLeastOneAndWrittenBack) {
    struct Case {
        bool stored;
        int value, expected;
    };
    // Only a missing count and a negative one are turned into 1. A stored 0 is returned as it is,
    // and so is 7.
    for (Case c : {Case{false, 0, 1}, Case{true, -4, 1}, Case{true, 0, 0}, Case{true, 7, 7}}) {
        store.clear();
        if (c.stored)
            store.setInt("levelsCount", c.value);
        EXPECT_EQ(HostCalls::getLevelsCount(), c.expected);
        // Read straight from the store, with a default no case expects, so a value that was only
        // returned and not written back would fail.
        EXPECT_EQ(store.getInt("levelsCount", -99), c.expected);
    }
}

TEST_F(HostCallsTest, AwardMarkOnAFreshRecord) {
    // The answer tells whether the mark is new. The award counters rely on it, as a level should
    // add to them only once.
    EXPECT_TRUE(HostCalls::setAwardForLevel(5));
    EXPECT_EQ(store.getString("awardState", ""), marks({5}));
    EXPECT_TRUE(HostCalls::awardSavedForLevel(5));
    EXPECT_FALSE(HostCalls::awardSavedForLevel(4));

    store.lastKey.clear();
    // Marking the same level again answers false and leaves the store untouched.
    EXPECT_FALSE(HostCalls::setAwardForLevel(5));
    EXPECT_EQ(store.lastKey, "");
    EXPECT_EQ(store.getString("awardState", ""), marks({5}));
}

TEST_F(HostCallsTest, AwardMarksOfTheWrongLengthCountAsNone) {
    struct Case {
        size_t length;
        bool level1Saved;
        std::string afterMarkingLevel3;
    };
    // Only a string of exactly 200 marks is believed. At 199, 201 or 1 the mark of level 1 is
    // ignored, and marking level 3 then starts again from a full row of 200, in which level 1 is
    // gone.
    const Case cases[] = {
        {200, true, marks({1, 3})},
        {199, false, marks({3})},
        {201, false, marks({3})},
        {1, false, marks({3})},
    };
    for (auto& c : cases) {
        store.clear();
        store.setString("awardState", marks({1}, c.length));
        EXPECT_EQ(HostCalls::awardSavedForLevel(1), c.level1Saved) << c.length;
        EXPECT_TRUE(HostCalls::setAwardForLevel(3)) << c.length;
        EXPECT_EQ(store.getString("awardState", ""), c.afterMarkingLevel3) << c.length;
    }
}

TEST_F(HostCallsTest, UnknownAwardKindsCountNothing) {
    // The kinds run from 1 to 3, so 0 and 4 lie just outside. They answer 0 and must not create a
    // key.
    EXPECT_EQ(HostCalls::addAwardGetTotal(0), 0);
    EXPECT_EQ(HostCalls::addAward(4), 0);
    EXPECT_EQ(HostCalls::awardsCount(4), 0);
    EXPECT_EQ(store.lastKey, "");
    // The refused calls left no trace: kind 2 starts from nothing and counts 1, then 2.
    EXPECT_EQ(HostCalls::addAwardGetTotal(2), 1);
    EXPECT_EQ(HostCalls::addAwardGetTotal(2), 2);
}

TEST_F(HostCallsTest, InvitedFriendsAreRewardedOnceAndThreeAtMost) {
    // An id and its semicolon fill one slot of fixed length. The stored list is these slots joined
    // together, in the order they were rewarded.
    const std::string a = "100000000000001;", b = "100000000000002;", c = "100000000000003;",
                      d = "100000000000004;";
    struct Case {
        const char* name;
        std::string storedNames;
        std::string ids;
        int alreadyRewarded;
        int expected;
        std::string namesAfter; // "" and expected 0: nothing written
    };
    // The reward is the number of ids not listed before, with three in all as the limit. With two
    // rewarded already and c and d new, only c gets in and the answer is 1.
    const Case cases[] = {
        {"three already rewarded", "", a + b, 3, 0, ""},
        {"one of two already listed", a, b + a, 1, 1, a + b},
        {"shorter than one slot", "", "10000000000000", 0, 0, ""},
        {"trailing part ignored", "", a + "1234", 0, 1, a},
        {"stops at three", "", a + b + c + d, 0, 3, a + b + c},
        {"stops at three in all", a + b, c + d, 2, 1, a + b + c},
        {"all known", a + b, b + a, 2, 0, ""},
        {"list already full", std::string(46, 'x'), a, 0, 0, ""},
    };
    for (auto& t : cases) {
        store.clear();
        // An empty list is left out of the store altogether, so these cases run as on a record
        // that never had one.
        if (!t.storedNames.empty())
            store.setString("fbName", t.storedNames);
        // Setting up the list was a write too, and would spoil the check that nothing is written.
        store.lastKey.clear();
        EXPECT_EQ(HostCalls::checkInvitedFriends(t.ids, t.alreadyRewarded), t.expected) << t.name;
        if (t.expected == 0) {
            EXPECT_EQ(store.lastKey, "") << t.name;
            continue;
        }
        EXPECT_EQ(store.getString("fbName", ""), t.namesAfter) << t.name;
        // The stored total includes the earlier ones: two rewarded before and one now make 3.
        EXPECT_EQ(store.getInt("fbInvite", -1), t.alreadyRewarded + t.expected) << t.name;
        EXPECT_FALSE(store.unflushed) << t.name;
    }
}

// Another program held the record at launch: the session played as a new
// player, and once the record can be read it takes the session in. What the
// session earned and spent counts on top of what the record had; a level's
// saved rounds are the session's whole or the record's whole; numbers the
// rule leaves (stars, levels) are the store's to keep the larger of.
TEST_F(HostCallsTest, ASessionPlayedWhileTheRecordWasHeldCountsOnTopOfIt) {
    // Writes a level's saved rounds as one set of five keys, to either store, so the merge can be
    // checked for taking the set whole.
    auto save = [](eng::KeyValueStore& s, int level, int round, int result, int mistakes, bool skipped) {
        s.setInt(HostCalls::levelKey(HostCalls::kLevelCurRound, level), round);
        s.setInt(HostCalls::levelKey(HostCalls::kLevelFinishResult, level), result);
        s.setInt(HostCalls::levelKey(HostCalls::kLevelMistakeCount, level), mistakes);
        s.setBool(HostCalls::levelKey(HostCalls::kLevelSkipped, level), skipped);
        s.setBool(HostCalls::levelKey(HostCalls::kLevelSavePresent, level), true);
    };
    // awardsList is indexed from 0, so level 1 is at 0 and level 6 at 5. Taking the kinds from the
    // list keeps the expected counts right if levels change kind.
    const int kindOf1 = awardsList[0], kindOf2 = awardsList[1], kindOf6 = awardsList[5];
    eng::MemoryStore record;
    record.setInt(HostCalls::kCheats, 5);
    record.setString(HostCalls::kAwardState, marks({2, 6}));
    // Gives the record counters that agree with its marks: each kind counts how many of levels 2
    // and 6 belong to it.
    for (int kind = 1; kind <= 3; ++kind)
        record.setInt(kind == 1   ? HostCalls::kAwardEye
                      : kind == 2 ? HostCalls::kAwardStar
                                  : HostCalls::kAwardLight,
                      (kind == kindOf2) + (kind == kindOf6));
    record.setInt(HostCalls::kLevelsCount, 6);
    record.setBool(HostCalls::kEffectsOn, false);
    save(record, 1, 3, 40, 1, false);
    save(record, 3, 2, 25, 0, false);

    eng::KeyValueStore::setShared(&store); // the session, as the game wrote it
    // A new player's first cheats are a gift, not something earned. The merge must leave them out:
    // the session's own change is -1, so 5 becomes 4.
    HostCalls::addCheats(HostCalls::kFirstCheats);
    HostCalls::addCheats(-1); // a skip
    HostCalls::setLevelsCount(2);
    // Both levels are new to the session, so it counts an award for each. Level 2 is already
    // marked in the record and must not count twice after the merge.
    for (int level : {1, 2})
        if (HostCalls::setAwardForLevel(level))
            HostCalls::addAward(awardsList[static_cast<size_t>(level - 1)]);
    HostCalls::setMusicOn(false);
    // Behind the record's save of level 1 in round and result, and skipped as well, so any field
    // taken from the wrong side would show.
    save(store, 1, 2, 10, 0, true);

    // The session is taken into the first argument; all the checks below read the record.
    HostCalls::mergeSession(record, store);
    EXPECT_EQ(record.getInt(HostCalls::kCheats, -1), 4);
    EXPECT_EQ(record.getString(HostCalls::kAwardState, ""), marks({1, 2, 6}));
    for (int kind = 1; kind <= 3; ++kind) {
        // awardsCount and the settings read the shared store, which was the session until now.
        // Without the switch these checks would look at the wrong one.
        eng::KeyValueStore::setShared(&record);
        EXPECT_EQ(HostCalls::awardsCount(kind), (kind == kindOf1) + (kind == kindOf2) + (kind == kindOf6))
            << "kind " << kind;
    }
    EXPECT_FALSE(HostCalls::effectsOn()) << "a setting the session never touched";
    EXPECT_FALSE(HostCalls::musicOn());
    // All of level 1 comes from the session, even where the record was further on: round 2
    // replaces 3 and result 10 replaces 40.
    EXPECT_EQ(record.getInt("levels1-curRound", 0), 2);
    EXPECT_EQ(record.getInt("levels1-finishResult", 0), 10);
    EXPECT_EQ(record.getInt("levels1-mistakeCount", -1), 0);
    EXPECT_TRUE(record.getBool("levels1-skipped", false));
    EXPECT_EQ(record.getInt("levels3-curRound", 0), 2) << "a save the session never made";
    EXPECT_EQ(record.getInt("levels3-finishResult", 0), 25);
    EXPECT_EQ(record.getInt(HostCalls::kLevelsCount, 0), 6) << "left to the store's larger of two";
}

TEST_F(HostCallsTest, LevelKeysUsePlainLevelNumbers) {
    // The keys are spelled out in full because they are what saved records contain; a changed
    // constant or number format would leave old saves unread. The number is the level itself,
    // counted from 1 and without leading zeros.
    EXPECT_EQ(HostCalls::levelKey(HostCalls::kLevelStars, 3), "levels3-stars-count");
    EXPECT_EQ(HostCalls::levelKey(HostCalls::kLevelSavePresent, 20), "levels20-savePresent");
    EXPECT_EQ(HostCalls::levelKey(HostCalls::kLevelCurRound, 1), "levels1-curRound");
    EXPECT_EQ(HostCalls::levelKey(HostCalls::kLevelFinishResult, 9), "levels9-finishResult");
    EXPECT_EQ(HostCalls::levelKey(HostCalls::kLevelMistakeCount, 12), "levels12-mistakeCount");
}

} // namespace
