#pragma once
// The player record: every key the game keeps, and the operations most of
// the game reads and writes it through. Every write is flushed at once, so
// nothing needs saving when the game closes.
#include <string>

class HostCalls {
  public:
    HostCalls() = delete;

    // --- keys --------------------------------------------------------------
    static constexpr const char* kCheats = "cheatsState";
    static constexpr const char* kLevelsCount = "levelsCount";
    static constexpr const char* kAwardState = "awardState";
    static constexpr const char* kAwardEye = "awardEye";
    static constexpr const char* kAwardStar = "awardStar";
    static constexpr const char* kAwardLight = "awardLight";
    static constexpr const char* kInvitedFriends = "fbInvite";
    static constexpr const char* kInvitedNames = "fbName";
    static constexpr const char* kLinkShared = "fbLink";
    static constexpr const char* kBlackSkin = "blackSkin";
    static constexpr const char* kStatsBadge = "statsBadge";
    static constexpr const char* kWarningPresent = "warningPresent";
    // Per level, with the 1-based level number for %d.
    static constexpr const char* kLevelStars = "levels%d-stars-count";
    static constexpr const char* kLevelSavePresent = "levels%d-savePresent";
    static constexpr const char* kLevelCurRound = "levels%d-curRound";
    static constexpr const char* kLevelFinishResult = "levels%d-finishResult";
    static constexpr const char* kLevelMistakeCount = "levels%d-mistakeCount";
    // The saved attempt spent cheats on a skip (it can win no award).
    static constexpr const char* kLevelSkipped = "levels%d-skipped";
    // levelKey(kLevelStars, 3) == "levels3-stars-count"
    static std::string levelKey(const char* format, int level);

    // Award marks: one character per level, 'I' earned, 'l' not.
    static constexpr size_t kAwardStateLength = 200;

    // Tells the record's store what each key can hold, so a hand-edited
    // record reads back within it (with a log line). Called at launch, before
    // any read. A saved round is not limited: one outside 1..3 is no save,
    // which the level frame decides when it opens the save.
    static void limitRecordValues();

    // --- plain values ----------------------------------------------------------
    static int getIntegerValueForKey(const std::string& key);
    static void saveIntegerValueForKey(int value, const std::string& key);
    static bool getBoolValueForKey(const std::string& key);
    static void saveBoolValueForKey(bool value, const std::string& key);

    // --- cheats -----------------------------------------------------------------
    // False until a count has been stored (a stored 0 counts as stored).
    static bool cheatsSavedInDefault();
    // n may be negative; the count is not clamped.
    static void addCheats(int n);
    static int addCheatsGetTotal(int n);
    static int cheatsCount();

    // --- levels -----------------------------------------------------------------
    static void setLevelsCount(int n);
    // At least 1; written back on every call.
    static int getLevelsCount();

    // --- awards -----------------------------------------------------------------
    static bool awardSavedForLevel(int level);
    // True when the mark is new.
    static bool setAwardForLevel(int level);
    // kind 1 concentration, 2 memory, 3 reaction; others count nothing (0).
    static int addAwardGetTotal(int kind);
    static int addAward(int kind);
    static int awardsCount(int kind);

    // --- Facebook rewards ------------------------------------------------------------
    static void setInvitedFriends(int n);
    static int countInvitedFriends();
    // ids: the invited friends' identifiers joined without separator, one
    // 16-character slot each (the first 15 are the identifier). Records the
    // ones not rewarded before, at most 3 in all; returns how many are new.
    static int checkInvitedFriends(const std::string& ids, int alreadyRewarded);
    static bool fbLinkIsShared();
    static void fbLinkShareCallback();

    // --- interface flags --------------------------------------------------------
    static bool isBlackSkin();
    static void setBlackSkin(bool flag);
    static bool isStatsBadgePresent();
    static void setStatsBadgePresent(bool flag);
    static bool isWarningPresent();
    static void setWarningPresent();

    // --- host ---------------------------------------------------------------------
    static void OpenURL(const std::string& link);
};
