#pragma once
// A social service for tests: it records every request and answers only when
// the test says so, with whatever code the test picks. Answers go straight to
// the receiver that is set at that moment.
//
//   social::ScriptedSocial fb;
//   social::SocialService::setShared(&fb);   // before host::start
//   ... the game asks to log in ...
//   ASSERT_EQ(fb.count("login"), 1);
//   fb.answerSession(social::kSessionLoggedIn);
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "social/SocialService.h"

namespace social {

struct SocialCall {
    // "isSessionActive", "login", "fetchUserDetails", "postScore", "postOnWall",
    // "sendRequest", "openPage", "getHighScores", "getProfilePicture",
    // "isNetworkReachable", "tweet"
    std::string op;
    // The arguments as text, in the order of the operation's parameters
    // (booleans "true"/"false", request kinds "gift"/"challenge"/"invite",
    // preset friends joined with ",").
    std::vector<std::string> args;
};

class ScriptedSocial : public SocialService {
  public:
    const std::vector<SocialCall>& calls() const { return m_calls; }
    // The calls of one operation, oldest first.
    std::vector<SocialCall> callsTo(std::string_view op) const;
    int count(std::string_view op) const;
    // The last call of an operation (fails the test when there is none).
    SocialCall last(std::string_view op) const;
    void clearCalls() { m_calls.clear(); }

    // What the two questions answer.
    void setSessionActive(bool active) { m_session = active; }
    void setReachable(bool reachable) { m_reachable = reachable; }

    // Answers, delivered now to the current receiver. A login answered with
    // kSessionLoggedIn makes the session active; kSessionLoggedOut ends it.
    void answerSession(int code, const std::string& message = {});
    void answerUserDetails(int code, std::optional<SocialUser> user, const std::string& message = {});
    void answerMessage(int code, const std::string& message = {});
    void answerRequest(int code, const std::vector<std::string>& recipients, const std::string& message = {});
    void answerIncomingRequests(int code, int pending, const std::string& message = {});
    void answerHighScores(int code, std::optional<std::vector<SocialFriend>> friends,
                          const std::string& message = {});
    void answerPhoto(const std::string& path);
    void answerTwitter(int code, const std::string& message = {});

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
    void record(std::string op, std::vector<std::string> args);

    std::vector<SocialCall> m_calls;
    bool m_session = false;
    bool m_reachable = true;
};

} // namespace social
