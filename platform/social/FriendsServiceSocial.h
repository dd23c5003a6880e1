#pragma once
// The social network as the game's own friends service (zintara-friends):
// the player is created there on first use (named after the offline profile,
// else "Player"), friends add each other by code, the ranking is the mutual
// friends' scores and photos, shares become posts. Everything travels through
// an HttpTransport, so no frame ever waits on the network; every answer is
// checked as if a stranger had written it.
//
// The record keeps who the player is there: "friendsId", "friendsToken" and
// "friendsCode", for the service named in "friendsTokenServer". A score the
// service has not acknowledged waits in "friendsScorePending" and is sent
// again every kRetrySeconds while the game runs; the followed score is
// posted whenever it differs from "friendsScorePosted". Tweets and the page link go
// where the offline layer sends them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "social/HttpTransport.h"
#include "social/OfflineSocial.h"
#include "social/SocialService.h"

namespace social {

class FriendsServiceSocial : public SocialService {
  public:
    static constexpr double kRetrySeconds = 30;
    // How often the followed score is looked at.
    static constexpr double kScoreCheckSeconds = 5;
    static constexpr const char* kPhotoFolder = "social/friends-photos";
    static constexpr const char* kDefaultName = "Player";
    static constexpr int kMaxNameCharacters = 40;

    FriendsServiceSocial(std::string dataDir, std::string serverUrl,
                         std::unique_ptr<HttpTransport> transport);
    // The base address to use for what a player gave ("http://HOST:PORT" or
    // "https://...", without a trailing slash); nothing, with a log line, for
    // one that cannot be a service's address.
    static std::optional<std::string> serviceAddress(const std::string& url);
    // The name to join as: up to kMaxNameCharacters of printable UTF-8, else kDefaultName.
    static std::string fittedName(const std::string& name);
    ~FriendsServiceSocial() override;
    FriendsServiceSocial(const FriendsServiceSocial&) = delete;
    FriendsServiceSocial& operator=(const FriendsServiceSocial&) = delete;

    const std::string& serverUrl() const { return m_server; }

    bool isSessionActive() override;
    void login(bool allowLoginUi) override;
    void fetchUserDetails(bool forceRefresh) override;
    void postScore(uint64_t score) override;
    void postOnWall(const std::string& heading, const std::string& caption, const std::string& description,
                    const std::string& message, const std::string& pictureLink,
                    const std::string& targetLink) override;
    void sendRequest(RequestKind kind, const std::string& message,
                     const std::vector<std::string>& presetFriends, const std::string& data) override;
    void openPage(const std::string& pageId, bool inApp) override;
    void getHighScores() override;
    void getProfilePicture(const std::string& friendId, int width, int height, bool square) override;
    bool isNetworkReachable(const std::string& hostName) override;
    void tweet(const std::string& text, const std::string& imageFile) override;
    std::string friendCode() override;
    void followScore(std::function<uint64_t()> score) override { m_score = std::move(score); }
    void addFriend(const std::string& code) override;

  private:
    using Answered = std::function<void(const HttpAnswer&)>;
    void call(HttpRequest request, Answered done);
    // Makes the player on the service when the record has none; ok = a token is there.
    void ensurePlayer(std::function<void(bool ok, const std::string& why)> then);
    void join(const std::string& name);
    void forgetPlayer();
    void flushScore();
    void uploadOwnPhoto();
    void answerFacebook(std::function<void(SocialDelegate&)> fn);
    void tick(double dt);
    // On the next frame: an answer never comes from inside its request.
    void later(std::function<void()> fn);
    std::string token();
    static std::string why(const HttpAnswer& a);

    std::string m_dataDir;
    std::string m_server;
    std::unique_ptr<HttpTransport> m_transport;
    OfflineSocial m_offline;
    eng::RefPtr<eng::Node> m_courier;
    std::vector<std::function<void()>> m_later;
    bool m_session = false;
    bool m_reachable = true;
    bool m_joining = false;
    std::vector<std::function<void(bool, const std::string&)>> m_waitingForJoin;
    bool m_scoreInFlight = false;
    double m_sinceRetry = 0;
    double m_sinceScoreCheck = 0;
    std::function<uint64_t()> m_score;
    // Friends of the last list that have a photo.
    std::map<std::string, bool> m_hasPhoto;
};

} // namespace social
