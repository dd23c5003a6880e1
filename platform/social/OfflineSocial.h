#pragma once
// The social network without a network: a profile in the player's data
// folder stands in for the account, and everything the game sends is
// appended to an outbox file, so every social flow can be played offline.
//
//   <data>/social/profile.json   who the player and their friends are (SocialProfile)
//   <data>/social/outbox.jsonl   one JSON object a line: {"time", "kind", ...}
//
// With no profile (or a malformed one, reported once in the log) a login
// fails and the network counts as unreachable. Answers are delivered on a
// frame after the request, by an action on a node of our own that is kept
// running off stage, so they stand still while the game is in the
// background and a scene-manager reset drops them.
#include <functional>
#include <optional>
#include <string>

#include "engine/Node.h"
#include "social/SocialProfile.h"
#include "social/SocialService.h"

namespace social {

class OfflineSocial : public SocialService {
  public:
    static constexpr const char* kProfileFile = "social/profile.json";
    static constexpr const char* kOutboxFile = "social/outbox.jsonl";
    // The address the page identifier is appended to.
    static constexpr const char* kPageAddress = "https://www.facebook.com/";

    // dataDir: the player's data folder; empty means no profile at all.
    explicit OfflineSocial(std::string dataDir);
    ~OfflineSocial() override;
    OfflineSocial(const OfflineSocial&) = delete;
    OfflineSocial& operator=(const OfflineSocial&) = delete;

    std::string profilePath() const;
    std::string outboxPath() const;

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

  private:
    // Read fresh on every request, so a profile edited while playing counts.
    std::optional<SocialProfile> loadProfile();
    // Runs fn with the Facebook receiver of that later frame, if any.
    void answerFacebook(std::function<void(SocialDelegate&)> fn);
    void later(std::function<void()> fn);
    bool appendToOutbox(const std::string& jsonLine);
    void writeBackScore(uint64_t score);

    std::string m_dataDir;
    eng::RefPtr<eng::Node> m_courier;
    bool m_session = false;
    // The malformed profile text already reported, so it is logged once.
    std::optional<std::string> m_reportedBad;
};

} // namespace social
