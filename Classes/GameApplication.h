#pragma once
// The application object: start-up, background and foreground, and the
// social network's receiver outside the friends ranking screen.
#include <string>
#include <vector>

#include "engine/Types.h"
#include "social/SocialDelegate.h"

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

    // Frame pixels → design units: 640 high (720 at most on taller frames),
    // at most 1136 wide, aspect kept.
    static eng::Size designResolutionFor(int widthPx, int heightPx);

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
    static GameApplication* m_instance;
};
