#pragma once
// The game's view of the social network (Facebook and Twitter). One shared
// instance; the host installs it before the game starts. Answers go to the
// Facebook or Twitter receiver set at the time they arrive, never from inside
// the request.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "social/SocialDelegate.h"

namespace social {

class SocialService {
  public:
    enum class RequestKind { Gift, Challenge, Invite };

    virtual ~SocialService() = default;

    // The installed service, else an offline one without a profile (every
    // request fails politely).
    static SocialService& shared();
    // Not owned; nullptr uninstalls.
    static void setShared(SocialService* service);
    static bool hasShared();

    // Not owned; a receiver that goes away must unset itself.
    void setFacebookDelegate(SocialDelegate* d) { m_facebook = d; }
    void setTwitterDelegate(SocialDelegate* d) { m_twitter = d; }
    SocialDelegate* facebookDelegate() const { return m_facebook; }
    SocialDelegate* twitterDelegate() const { return m_twitter; }

    virtual bool isSessionActive() = 0;
    // Answer: fbSessionCallback.
    virtual void login(bool allowLoginUi) = 0;
    // Answer: fbUserDetailCallback.
    virtual void fetchUserDetails(bool forceRefresh) = 0;
    // No answer.
    virtual void postScore(uint64_t score) = 0;
    // Answer: fbMessageCallback.
    virtual void postOnWall(const std::string& heading, const std::string& caption,
                            const std::string& description, const std::string& message,
                            const std::string& pictureLink, const std::string& targetLink) = 0;
    // Answer: fbSendRequestCallback with the recipients.
    virtual void sendRequest(RequestKind kind, const std::string& message,
                             const std::vector<std::string>& presetFriends, const std::string& data) = 0;
    // No answer.
    virtual void openPage(const std::string& pageId, bool inApp) = 0;
    // Answer: fbHighScoresCallback.
    virtual void getHighScores() = 0;
    // Answer: fbUserPhotoCallback.
    virtual void getProfilePicture(const std::string& friendId, int width, int height, bool square) = 0;
    virtual bool isNetworkReachable(const std::string& hostName) = 0;
    // No answer the game listens to.
    virtual void tweet(const std::string& text, const std::string& imageFile) = 0;

    // A network where friends add each other by code (the friends service):
    // the player's own code, empty until known and on networks without codes.
    virtual std::string friendCode() { return {}; }
    // The player's packed award score, read now and then by a network that
    // posts it whenever it changes; others ignore it.
    virtual void followScore(std::function<uint64_t()> /*score*/) {}
    // Answer: friendAddedCallback; none on networks without codes.
    virtual void addFriend(const std::string& /*code*/) {}

    // The player record keeps invited friends in 16-character slots, the
    // first 15 being the identifier. An identifier is fitted to 15 characters
    // (shorter ones left-padded with '0', longer ones keep their last 15,
    // where numeric identifiers differ) and followed by ';'.
    static std::string recordSlot(const std::string& id);

  private:
    SocialDelegate* m_facebook = nullptr;
    SocialDelegate* m_twitter = nullptr;
};

} // namespace social
