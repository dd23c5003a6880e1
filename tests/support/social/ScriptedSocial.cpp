/*
 * Stands in for the social service by turning each operation into a stored SocialCall and doing
 * nothing else, apart from the two questions, which also return a preset flag. Data comes back
 * only through the answer methods, which look up the delegate at that moment, call it directly and
 * drop the answer if there is none. The list of calls grows until clearCalls(), so counts run over
 * everything since then.
 */
#include "support/social/ScriptedSocial.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "social/SocialCodes.h"

namespace social {

namespace {
std::string flag(bool b) {
    return b ? "true" : "false";
}

std::string kindName(SocialService::RequestKind kind) {
    switch (kind) {
    case SocialService::RequestKind::Gift:
        return "gift";
    case SocialService::RequestKind::Challenge:
        return "challenge";
    case SocialService::RequestKind::Invite:
        return "invite";
    }
    // Reached only by a value outside the three kinds, since the switch returns for each of them.
    return "?";
}

// "a" and "b" give "a,b"; an empty list gives an empty string, so the argument still takes its
// place in the record.
std::string joined(const std::vector<std::string>& ids) {
    std::string s;
    for (auto& id : ids)
        s += (s.empty() ? "" : ",") + id;
    return s;
}
} // namespace

// Copies the calls, so the result stays as it was when more come in or clearCalls() runs.
std::vector<SocialCall> ScriptedSocial::callsTo(std::string_view op) const {
    std::vector<SocialCall> out;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(out),
                 [&](auto& c) { return c.op == op; });
    return out;
}

int ScriptedSocial::count(std::string_view op) const {
    return static_cast<int>(
        std::count_if(m_calls.begin(), m_calls.end(), [&](auto& c) { return c.op == op; }));
}

SocialCall ScriptedSocial::last(std::string_view op) const {
    auto it = std::find_if(m_calls.rbegin(), m_calls.rend(), [&](auto& c) { return c.op == op; });
    if (it == m_calls.rend()) {
        // ADD_FAILURE marks the test failed but does not stop it, so an empty call has to be
        // returned; its args has no elements to index.
        ADD_FAILURE() << "no call to " << op;
        return {};
    }
    return *it;
}

void ScriptedSocial::record(std::string op, std::vector<std::string> args) {
    m_calls.push_back({std::move(op), std::move(args)});
}

// The flag changes before the callback, so a receiver that asks isSessionActive() from inside it
// gets the new state. Codes other than the two leave the flag alone, and it changes even with no
// delegate set.
void ScriptedSocial::answerSession(int code, const std::string& message) {
    if (code == kSessionLoggedIn)
        m_session = true;
    if (code == kSessionLoggedOut)
        m_session = false;
    if (auto* d = facebookDelegate())
        d->fbSessionCallback(code, message);
}

void ScriptedSocial::answerUserDetails(int code, std::optional<SocialUser> user, const std::string& message) {
    // A missing user arrives as null. Otherwise the pointer is to this method's own copy, so it is
    // valid only during the callback.
    if (auto* d = facebookDelegate())
        d->fbUserDetailCallback(code, message, user ? &*user : nullptr);
}

void ScriptedSocial::answerMessage(int code, const std::string& message) {
    if (auto* d = facebookDelegate())
        d->fbMessageCallback(code, message);
}

void ScriptedSocial::answerRequest(int code, const std::vector<std::string>& recipients,
                                   const std::string& message) {
    if (auto* d = facebookDelegate())
        d->fbSendRequestCallback(code, message, recipients);
}

void ScriptedSocial::answerIncomingRequests(int code, int pending, const std::string& message) {
    if (auto* d = facebookDelegate())
        d->fbIncomingRequestCallback(code, message, pending);
}

void ScriptedSocial::answerHighScores(int code, std::optional<std::vector<SocialFriend>> friends,
                                      const std::string& message) {
    // Null and an empty list are different answers: no value gives null, an empty vector gives a
    // pointer to an empty list.
    if (auto* d = facebookDelegate())
        d->fbHighScoresCallback(code, message, friends ? &*friends : nullptr);
}

void ScriptedSocial::answerPhoto(const std::string& path) {
    if (auto* d = facebookDelegate())
        d->fbUserPhotoCallback(path);
}

void ScriptedSocial::answerTwitter(int code, const std::string& message) {
    if (auto* d = twitterDelegate())
        d->twitterCallback(code, message);
}

// The question is recorded too, so it shows up in calls() among the requests.
bool ScriptedSocial::isSessionActive() {
    record("isSessionActive", {});
    return m_session;
}

// Leaves m_session as it is; only answerSession() or setSessionActive() changes it.
void ScriptedSocial::login(bool allowLoginUi) {
    record("login", {flag(allowLoginUi)});
}
void ScriptedSocial::fetchUserDetails(bool forceRefresh) {
    record("fetchUserDetails", {flag(forceRefresh)});
}
void ScriptedSocial::postScore(uint64_t score) {
    record("postScore", {std::to_string(score)});
}

void ScriptedSocial::postOnWall(const std::string& heading, const std::string& caption,
                                const std::string& description, const std::string& message,
                                const std::string& pictureLink, const std::string& targetLink) {
    record("postOnWall", {heading, caption, description, message, pictureLink, targetLink});
}

void ScriptedSocial::sendRequest(RequestKind kind, const std::string& message,
                                 const std::vector<std::string>& presetFriends, const std::string& data) {
    record("sendRequest", {kindName(kind), message, joined(presetFriends), data});
}

void ScriptedSocial::openPage(const std::string& pageId, bool inApp) {
    record("openPage", {pageId, flag(inApp)});
}
void ScriptedSocial::getHighScores() {
    record("getHighScores", {});
}

void ScriptedSocial::getProfilePicture(const std::string& friendId, int width, int height, bool square) {
    record("getProfilePicture", {friendId, std::to_string(width), std::to_string(height), flag(square)});
}

bool ScriptedSocial::isNetworkReachable(const std::string& hostName) {
    record("isNetworkReachable", {hostName});
    return m_reachable;
}

void ScriptedSocial::tweet(const std::string& text, const std::string& imageFile) {
    record("tweet", {text, imageFile});
}

} // namespace social
