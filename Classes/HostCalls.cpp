/*
 * Turns the game's questions about the player into reads and writes of the shared key-value store.
 * Writes pass through three helpers that set a value and flush it, while reads name their own
 * default for a missing key. On top of the plain values lie the rules for award marks, award
 * counters and rewarded friends. A mark and its counter are separate values: setting one does not
 * change the other.
 */
#include "HostCalls.h"

#include "LevelFlow/Awards.h"
#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <iterator>
#include <limits>

namespace {
eng::KeyValueStore& store() {
    return eng::KeyValueStore::shared();
}

void writeInt(const std::string& key, int value) {
    store().setInt(key, value);
    store().flush();
}

void writeBool(const std::string& key, bool value) {
    store().setBool(key, value);
    store().flush();
}

void writeString(const std::string& key, const std::string& value) {
    store().setString(key, value);
    store().flush();
}

// An unknown kind gives nullptr, which the callers turn into a count of 0 without touching the
// store.
const char* awardCounterKey(int kind) {
    switch (kind) {
    case 1:
        return HostCalls::kAwardEye;
    case 2:
        return HostCalls::kAwardStar;
    case 3:
        return HostCalls::kAwardLight;
    default:
        return nullptr;
    }
}

// Identifiers sit in 16-character slots; the 16th is not part of the identifier.
constexpr size_t kSlot = 16;
constexpr size_t kIdLength = 15;
// With three identifiers recorded the list is 48 characters; past this it is full.
constexpr size_t kMaxNamesLength = 45;
constexpr int kMaxRewardedFriends = 3;
} // namespace

void HostCalls::limitRecordValues() {
    // Levels of each award kind, counted from the level table.
    int kindLevels[4] = {0, 0, 0, 0};
    // The kind is used as the index: slot 0 gathers the levels without an award and goes unused
    // below. A further award kind needs a larger array and a limit of its own.
    for (int kind : awardsList)
        ++kindLevels[kind];
    constexpr int kMostResult = 999999;
    // levelsCount only from above: getLevelsCount turns a negative one into 1.
    store().setLimits({
        {kCheats, -9999, 9999},
        {kLevelsCount, std::numeric_limits<int>::min(), static_cast<int>(std::size(awardsList))},
        {kLevelStars, 0, 5},
        {kLevelFinishResult, 0, kMostResult},
        {kLevelMistakeCount, 0, kMostResult},
        {kAwardEye, 0, kindLevels[1]},
        {kAwardStar, 0, kindLevels[2]},
        {kAwardLight, 0, kindLevels[3]},
        {kInvitedFriends, 0, kMaxRewardedFriends},
    });
}

std::string HostCalls::levelKey(const char* format, int level) {
    return eng::format(format, level);
}

int HostCalls::getIntegerValueForKey(const std::string& key) {
    return store().getInt(key, 0);
}
void HostCalls::saveIntegerValueForKey(int value, const std::string& key) {
    writeInt(key, value);
}
bool HostCalls::getBoolValueForKey(const std::string& key) {
    return store().getBool(key, false);
}
void HostCalls::saveBoolValueForKey(bool value, const std::string& key) {
    writeBool(key, value);
}

bool HostCalls::cheatsSavedInDefault() {
    // The negative default tells a missing count from a stored 0.
    return store().getInt(kCheats, -777) >= 0;
}
void HostCalls::addCheats(int n) {
    addCheatsGetTotal(n);
}

int HostCalls::addCheatsGetTotal(int n) {
    int total = store().getInt(kCheats, 0) + n;
    writeInt(kCheats, total);
    return total;
}

int HostCalls::cheatsCount() {
    return store().getInt(kCheats, 0);
}

void HostCalls::setLevelsCount(int n) {
    writeInt(kLevelsCount, n);
}

int HostCalls::getLevelsCount() {
    // A missing key reads as -1 and becomes 1. Because the result is written and flushed, code
    // that only wants to look, such as Workout::today(), reads the key directly.
    int n = store().getInt(kLevelsCount, -1);
    if (n < 0)
        n = 1;
    setLevelsCount(n);
    return n;
}

bool HostCalls::awardSavedForLevel(int level) {
    if (level < 1 || static_cast<size_t>(level) > kAwardStateLength)
        return false;
    std::string marks = store().getString(kAwardState, "");
    // The length is tested before the character, so a missing or shorter string is never indexed.
    return marks.size() == kAwardStateLength && marks[level - 1] == 'I';
}

bool HostCalls::setAwardForLevel(int level) {
    if (level < 1 || static_cast<size_t>(level) > kAwardStateLength)
        return false;
    std::string marks = store().getString(kAwardState, "");
    // A string of the right length keeps its marks, and a mark already set ends the call without a
    // write. The true result for a new mark lets a caller count an award once per level.
    if (marks.size() == kAwardStateLength) {
        if (awardSavedForLevel(level))
            return false;
    } else {
        // Any other length is no marks at all.
        marks.assign(kAwardStateLength, 'l');
    }
    marks[level - 1] = 'I';
    writeString(kAwardState, marks);
    return true;
}

int HostCalls::addAwardGetTotal(int kind) {
    const char* key = awardCounterKey(kind);
    if (!key)
        return 0;
    int total = store().getInt(key, 0) + 1;
    writeInt(key, total);
    return total;
}

int HostCalls::addAward(int kind) {
    return addAwardGetTotal(kind);
}

int HostCalls::awardsCount(int kind) {
    const char* key = awardCounterKey(kind);
    return key ? store().getInt(key, 0) : 0;
}

void HostCalls::setInvitedFriends(int n) {
    writeInt(kInvitedFriends, n);
}
int HostCalls::countInvitedFriends() {
    return store().getInt(kInvitedFriends, 0);
}

int HostCalls::checkInvitedFriends(const std::string& ids, int alreadyRewarded) {
    if (alreadyRewarded >= kMaxRewardedFriends)
        return 0;
    // Each recorded friend takes 15 characters and a ';', so two friends make 32 characters and
    // three make 48, which is past the limit.
    std::string names = store().getString(kInvitedNames, "");
    if (names.size() > kMaxNamesLength)
        return 0;
    int fresh = 0;
    // The division drops an incomplete slot at the end, so each substr() below has its full 15
    // characters.
    for (size_t slot = 0; slot < ids.size() / kSlot; ++slot) {
        std::string id = ids.substr(slot * kSlot, kIdLength);
        // The search covers names added earlier in this loop as well, so an identifier given twice
        // in one call counts once.
        if (names.find(id) != std::string::npos)
            continue;
        names += id;
        names += ';';
        ++fresh;
        // With 1 friend already rewarded and three new ones in ids, the loop stops after the
        // second: 1 + 2 reaches 3. The third is not recorded, the stored count becomes 3 and 2 is
        // returned.
        if (alreadyRewarded + fresh >= kMaxRewardedFriends)
            break;
    }
    if (fresh == 0)
        return 0;
    writeString(kInvitedNames, names);
    writeInt(kInvitedFriends, alreadyRewarded + fresh);
    return fresh;
}

bool HostCalls::fbLinkIsShared() {
    return store().getBool(kLinkShared, false);
}
void HostCalls::fbLinkShareCallback() {
    writeBool(kLinkShared, true);
}

bool HostCalls::isBlackSkin() {
    return store().getBool(kBlackSkin, false);
}
void HostCalls::setBlackSkin(bool flag) {
    writeBool(kBlackSkin, flag);
}
bool HostCalls::isStatsBadgePresent() {
    return store().getBool(kStatsBadge, false);
}
void HostCalls::setStatsBadgePresent(bool flag) {
    writeBool(kStatsBadge, flag);
}
bool HostCalls::isWarningPresent() {
    return store().getBool(kWarningPresent, false);
}
void HostCalls::setWarningPresent() {
    writeBool(kWarningPresent, true);
}

void HostCalls::OpenURL(const std::string& link) {
    eng::Host::openLink(link);
}
