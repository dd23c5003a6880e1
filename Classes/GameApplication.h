#pragma once
// The application object: start-up, background and foreground, and the
// social network's receiver outside the friends ranking screen.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "social/SocialDelegate.h"
#include "social/SocialUser.h"

// The Facebook action waiting for a login to finish.
enum tFacebookAction {
    kFBActionNone = 0,
    kFBActionShareLink = 1,
    kFBActionInviteFriends = 2,
    kFBActionOpenPage = 3,
    kFBActionPostScore = 4,
    kFBActionShareAward = 8,
    kFBActionPostAwardCount = 10,
    kFBActionPostCompleteAll = 11,
};
extern tFacebookAction willFBAction;
// The level whose award is being shared.
extern int gameLevel;

// Reward kinds reported to the reward windows.
constexpr int kCheatsForSharedLink = 18;
constexpr int kCheatsForInvitedFriends = 19;

class GameApplication : public social::SocialDelegate {
  public:
    // The host makes exactly one.
    GameApplication();
    ~GameApplication() override;
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    // The one instance, or null before the host has made it.
    static GameApplication* instance();

    // The launch step: seed, social receiver, design resolution, frame
    // interval, search path, the launch scene, and a new player's first cheat.
    bool launch();
    // No frame is drawn and no action advances in the background; sound is
    // paused and comes back with the game.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // What the two do, for a game run without the application object (tests
    // that open a level on their own).
    static void enterBackground();
    static void enterForeground();

    // Frame pixels → design units: 640 high (720 at most on taller frames),
    // at most 1136 wide, aspect kept.
    static eng::Size designResolutionFor(int widthPx, int heightPx);

    // --- Facebook and Twitter actions -------------------------------------------
    // Every Facebook action notes itself in willFBAction; without a session it
    // logs in and runs again once the login has succeeded.
    static void shareFacebookLink();
    static void inviteFriends();
    static void openFacebookPage();
    // kind: the level's award kind (1..3), level: its number.
    static void shareAward(int kind, int level);
    // Nothing at all without medals.
    static void postAwardCountOnFacebookWall();
    static void postCompleteAllOnFacebookWall();
    // flag false marks a score waiting for a login (the game always passes true).
    static void postScore(uint64_t score, bool flag);
    static void loginViaTwitter(const std::string& text, const std::string& image);
    static bool networkIsAvailable(const std::string& hostName);
    static bool fbSessionIsActive();
    static void performAutorizeFacebookUser();

    // The wall message for an award: by level for four levels, else by kind.
    static std::string awardMessage(int level, int kind, const social::SocialUser& user);
    // The signed-in player, once the network has told us who it is.
    const std::optional<social::SocialUser>& user() const { return m_user; }

    // --- social call-backs ------------------------------------------------------
    void fbSessionCallback(int code, const std::string& message) override;
    void fbUserDetailCallback(int code, const std::string& message, const social::SocialUser* user) override;
    void fbMessageCallback(int code, const std::string& message) override;
    void fbSendRequestCallback(int code, const std::string& message,
                               const std::vector<std::string>& recipients) override;
    void fbIncomingRequestCallback(int code, const std::string& message, int pending) override;
    void fbHighScoresCallback(int code, const std::string& message,
                              const std::vector<social::SocialFriend>* friends) override;
    void fbUserPhotoCallback(const std::string& path) override;
    void twitterCallback(int code, const std::string& message) override;
    void fbPostPhotoCallback(int code, const std::string& message) override;
    void mailCallback(int code, const std::string& message) override;

  private:
    // Heading, caption and store link are the same on every wall post.
    static void postOnWall(const std::string& message, const std::string& pictureLink);
    // The running level's reward window while a level scene runs, else the main menu's.
    static void rewardCheats(int kind, bool flag, int count);
    void runPendingAction();

    static GameApplication* m_instance;
    // The award kind waiting for a login or the user's details.
    int m_pendingAwardKind = 0;
    std::optional<social::SocialUser> m_user;
};
