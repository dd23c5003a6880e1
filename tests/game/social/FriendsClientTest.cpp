// The friends service client against a scripted service: what it sends,
// what it makes of good answers, how it refuses bad ones, and how a score
// the service never got is sent again.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/KeyValueStore.h"
#include "social/FriendsServiceSocial.h"
#include "social/SocialCodes.h"
#include "support/GameDriver.h"

namespace {
using json = nlohmann::json;
using social::HttpAnswer;
using social::HttpRequest;

// Holds every request until the test answers it; answers arrive at the next deliver().
class ScriptedTransport : public social::HttpTransport {
  public:
    // Only queues: the callback is kept unanswered beside its request, so a test can look at what
    // was sent before choosing an answer.
    void send(HttpRequest request, std::function<void(HttpAnswer)> done) override {
        pending.push_back({std::move(request), std::move(done)});
    }
    void deliver() override {
        // The due callbacks are moved out before any of them runs, so an answer queued by one of
        // them waits for the next deliver() and cannot change the vector being walked. The clear()
        // makes the moved-from vector certainly empty.
        auto due = std::move(ready);
        ready.clear();
        for (auto& fn : due)
            fn();
    }
    // Answers the oldest request.
    HttpRequest answer(int status, std::string body = "") {
        EXPECT_FALSE(pending.empty());
        // EXPECT does not stop the function, and ASSERT cannot be used where a value is returned,
        // so an empty queue has to leave here before front() is touched. The caller then gets a
        // request with empty fields and its own checks fail as well.
        if (pending.empty())
            return {};
        auto [request, done] = std::move(pending.front());
        pending.pop_front();
        // The callback does not run here. It waits in ready, so a test must let frames go by after
        // answer() before it looks at what was heard.
        ready.push_back([done = std::move(done), status, body] { done(HttpAnswer{status, body, "", ""}); });
        return request;
    }
    std::deque<std::pair<HttpRequest, std::function<void(HttpAnswer)>>> pending;
    std::vector<std::function<void()>> ready;
};

// Keeps the codes of each callback in order of arrival. Comparing a whole vector therefore checks
// the code and also that the callback came exactly once.
struct Heard : social::SocialDelegate {
    std::vector<int> sessions, details, scores, added;
    std::vector<social::SocialFriend> friends;
    std::vector<std::string> photos;
    void fbSessionCallback(int code, const std::string&) override { sessions.push_back(code); }
    void fbUserDetailCallback(int code, const std::string&, const social::SocialUser*) override {
        details.push_back(code);
    }
    void fbHighScoresCallback(int code, const std::string&,
                              const std::vector<social::SocialFriend>* list) override {
        scores.push_back(code);
        // A null list empties friends, so entries from an earlier good fetch do not survive a
        // callback that brings none.
        friends = list ? *list : std::vector<social::SocialFriend>{};
    }
    void fbUserPhotoCallback(const std::string& path) override { photos.push_back(path); }
    void friendAddedCallback(int code, const std::string&) override { added.push_back(code); }
};

// A token in the form the client takes: 64 characters in lower case. RefusesAMalformedJoin shows
// that the same length in capitals is refused. It must stay above kJoined, which is built from it
// during static initialisation.
const std::string kToken(64, 'c');
const std::string kJoined = json{{"id", 7}, {"token", kToken}, {"code", "K7QF-2M9X"}}.dump();

class FriendsClient : public ::testing::Test {
  protected:
    FriendsClient() {
        auto transport = std::make_unique<ScriptedTransport>();
        // The raw pointer is taken before ownership moves into the client. It stays usable only
        // while the client lives.
        http = transport.get();
        client = std::make_unique<social::FriendsServiceSocial>(game.dataDir(), "http://friends.test",
                                                                std::move(transport));
        client->setFacebookDelegate(&heard);
    }
    // Brings the client to the signed-in state the other tests start from. It expects
    // heard.sessions to be empty beforehand, because it compares the whole vector with a single
    // code.
    void joined() {
        client->login(true);
        EXPECT_EQ(http->answer(201, kJoined).path, "/v1/players");
        game.frames(2);
        ASSERT_EQ(heard.sessions, std::vector<int>{social::kSessionLoggedIn});
    }

    // Declared first and so destroyed last, after the client that was built on its data folder.
    test::GameDriver game{test::GameDriver::Options{.boot = false}};
    ScriptedTransport* http = nullptr;
    std::unique_ptr<social::FriendsServiceSocial> client;
    Heard heard;
};

TEST_F(FriendsClient, JoinsOnceAndSendsTheTokenFromThenOn) {
    client->login(true);
    // Asked before the join is answered, so there is no token yet. The request has to wait for the
    // join under way instead of starting a second one, and it goes out as /v1/me once the token is
    // there.
    client->fetchUserDetails(false);
    ASSERT_EQ(http->pending.size(), 1u) << "one join for both";
    EXPECT_EQ(json::parse(http->pending[0].first.body)["name"], "Player");
    EXPECT_TRUE(http->pending[0].first.token.empty());
    http->answer(201, kJoined);
    game.frames(2);
    EXPECT_EQ(heard.sessions, std::vector<int>{social::kSessionLoggedIn});
    EXPECT_TRUE(heard.details.empty()) << "nothing is answered from inside the request";
    ASSERT_EQ(http->pending.size(), 1u);
    EXPECT_EQ(http->pending[0].first.path, "/v1/me");
    EXPECT_EQ(http->pending[0].first.token, kToken);
    EXPECT_EQ(client->friendCode(), "K7QF-2M9X");
    // The token is also written to the key-value store, not just held by the client.
    EXPECT_EQ(eng::KeyValueStore::shared().getString("friendsToken", ""), kToken);
}

TEST(FriendsClientName, FitsTheProfilesNameToWhatTheServiceTakes) {
    // Each of these characters takes three bytes in UTF-8, so han54 is 162 bytes and han40 is 120.
    // Cutting the first to the second shows that the limit of 40 counts characters, not bytes.
    std::string han54, han40, a45(45, 'a');
    for (int i = 0; i < 54; ++i)
        han54 += "\u674e";
    for (int i = 0; i < 40; ++i)
        han40 += "\u674e";
    // Control characters are dropped, both ASCII ones and U+0085 (the bytes c2 85), and spaces are
    // trimmed at the ends but kept inside. The bytes e6 9d are the first two of a three-byte
    // character and are dropped too. Whenever nothing is left, the name becomes "Player".
    const std::pair<std::string, std::string> names[] = {
        {"", "Player"},
        {"Ada Moss", "Ada Moss"},
        {"Zo\u00eb \u00c5ngstr\u00f6m", "Zo\u00eb \u00c5ngstr\u00f6m"},
        {a45, std::string(40, 'a')},
        {han54, han40},
        {"  Ada\x07 Moss  ", "Ada Moss"},
        {"Ada\xc2\x85", "Ada"},
        {"\x01\x02", "Player"},
        {"\xe6\x9d", "Player"},
        {"   ", "Player"},
    };
    for (const auto& [profile, joined] : names)
        EXPECT_EQ(social::FriendsServiceSocial::fittedName(profile), joined) << profile;
}

TEST_F(FriendsClient, JoinsUnderThePlainNameWhenItsOwnIsRefused) {
    std::filesystem::create_directories(std::filesystem::path(game.dataDir()) / "social");
    std::ofstream(std::filesystem::path(game.dataDir()) / "social" / "profile.json")
        << R"({"player": {"firstName": "\u00a0", "lastName": "", "id": "1"}, "friends": []})";
    client->login(true);
    HttpRequest first = http->answer(400, R"({"error": "\"name\" must be 1 to 40 characters of text"})");
    EXPECT_EQ(json::parse(first.body)["name"], "\u00a0");
    game.frames(2);
    ASSERT_EQ(http->pending.size(), 1u) << "joined again";
    EXPECT_EQ(json::parse(http->pending[0].first.body)["name"], "Player");
    http->answer(201, kJoined);
    game.frames(2);
    // One code in all: the refused first join was not reported to the delegate, only the outcome
    // of the second.
    EXPECT_EQ(heard.sessions, std::vector<int>{social::kSessionLoggedIn});
}

TEST_F(FriendsClient, RefusesAMalformedJoin) {
    // The first two are not JSON objects. Each of the others departs from kJoined in one field
    // only, so its refusal can be put down to that field: a negative id, an id as text, a short
    // token, a token in capitals, a code of the wrong form, no code.
    const std::string answers[] = {
        "not json",
        "[1, 2]",
        json{{"id", -7}, {"token", kToken}, {"code", "K7QF-2M9X"}}.dump(),
        json{{"id", "7"}, {"token", kToken}, {"code", "K7QF-2M9X"}}.dump(),
        json{{"id", 7}, {"token", "abc"}, {"code", "K7QF-2M9X"}}.dump(),
        json{{"id", 7}, {"token", std::string(64, 'C')}, {"code", "K7QF-2M9X"}}.dump(),
        json{{"id", 7}, {"token", kToken}, {"code", "../../etc"}}.dump(),
        json{{"id", 7}, {"token", kToken}}.dump(),
    };
    for (const std::string& body : answers) {
        SCOPED_TRACE(body);
        heard.sessions.clear();
        // Every pass logs in anew, which also shows that a failed join does not keep the next one
        // from being sent.
        client->login(true);
        http->answer(201, body);
        game.frames(2);
        EXPECT_EQ(heard.sessions, std::vector<int>{social::kSessionLoginFailed});
        EXPECT_EQ(client->friendCode(), "");
        EXPECT_FALSE(client->isSessionActive());
    }
    heard.sessions.clear();
    client->login(true);
    // Status 0 is no HTTP status. It stands for a service that gave no answer.
    http->answer(0);
    game.frames(2);
    EXPECT_EQ(heard.sessions, std::vector<int>{social::kSessionLoginFailed}) << "unreachable";
    EXPECT_FALSE(client->isNetworkReachable(""));
}

TEST_F(FriendsClient, TakesAGoodListAndRefusesABadOne) {
    joined();
    // The parameters are json values so that a row can also put a wrong type in a field, such as
    // the number 12 for a name.
    auto entry = [](json id, json name, json score) {
        return json{{"id", id}, {"name", name}, {"score", score}, {"photo", nullptr}};
    };
    // The ids start at 1 because an id of 0 is refused by itself. Each entry is good on its own,
    // so only the length of the list can be the reason for the refusal.
    json many = json::array();
    for (int i = 1; i <= 1001; ++i)
        many.push_back(entry(i, "P", 0));
    const std::pair<std::string, int> answers[] = {
        {json{{"friends", {entry(7, "Ada", 66051), entry(8, "Bo", 0)}}}.dump(), social::kHighScoresFetched},
        {json{{"friends", "all"}}.dump(), social::kHighScoresFailed},
        {json{{"friends", {entry(7, "Ada", 1LL << 40)}}}.dump(), social::kHighScoresFailed},
        {json{{"friends", {entry(7, "Ada", -1)}}}.dump(), social::kHighScoresFailed},
        {json{{"friends", {entry(0, "Ada", 1)}}}.dump(), social::kHighScoresFailed},
        {json{{"friends", {entry(7, std::string(10000, 'a'), 1)}}}.dump(), social::kHighScoresFailed},
        {json{{"friends", {entry(7, 12, 1)}}}.dump(), social::kHighScoresFailed},
        {json{{"friends", {"Ada"}}}.dump(), social::kHighScoresFailed},
        {json{{"friends", many}}.dump(), social::kHighScoresFailed},
        {"{", social::kHighScoresFailed},
    };
    for (const auto& [body, code] : answers) {
        // Some bodies run to thousands of characters, so the trace shows just the beginning.
        SCOPED_TRACE(body.substr(0, 80));
        heard.scores.clear();
        client->getHighScores();
        EXPECT_EQ(http->answer(200, body).path, "/v1/friends");
        game.frames(2);
        EXPECT_EQ(heard.scores, std::vector<int>{code});
    }
    // The last row of the table was refused, so the good list is fetched once more before its
    // entries are looked at.
    client->getHighScores();
    http->answer(200, json{{"friends", {entry(7, "Ada", 66051), entry(8, "Bo", 0)}}}.dump());
    game.frames(2);
    ASSERT_EQ(heard.friends.size(), 2u);
    EXPECT_EQ(heard.friends[0].id, "7");
    EXPECT_EQ(heard.friends[0].score, 66051u);
}

TEST_F(FriendsClient, AsksOnlyForPhotosTheListNamed) {
    joined();
    client->getHighScores();
    http->answer(200, R"({"friends": [{"id": 7, "name": "Ada", "score": 0, "photo": "/v1/players/7/photo"},
                                     {"id": 8, "name": "Bo", "score": 0, "photo": null}]})");
    game.frames(2);
    // Player 8 is listed without a photo and the other two ids are not in the list. None may cause
    // a request, yet each still gets a callback, with an empty path.
    for (const char* id : {"8", "../7", "99"}) {
        client->getProfilePicture(id, 68, 68, false);
        EXPECT_TRUE(http->pending.empty()) << id;
    }
    client->getProfilePicture("7", 68, 68, false);
    ASSERT_EQ(http->pending.size(), 1u);
    EXPECT_EQ(http->answer(200, "bytes a decoder will judge").path, "/v1/players/7/photo");
    game.frames(2);
    ASSERT_EQ(heard.photos.size(), 4u);
    EXPECT_EQ(heard.photos[0], "");
    // The first three callbacks are the empty ones, so the fetched photo is the fourth. The client
    // hands on the path even though the bytes are no picture.
    EXPECT_NE(heard.photos[3].find("friends-photos/7.img"), std::string::npos);
}

TEST_F(FriendsClient, SendsAScoreAgainUntilTheServiceTakesIt) {
    joined();
    client->postScore(66051);
    EXPECT_EQ(http->answer(0).path, "/v1/me/score");
    game.frames(2);
    // The score nobody took is kept in the key-value store under this key. The default of -1 tells
    // a missing entry from a score of 0.
    EXPECT_EQ(eng::KeyValueStore::shared().getInt("friendsScorePending", -1), 66051);
    // Stops short of the retry time, and the two seconds that follow step over it.
    game.advance(social::FriendsServiceSocial::kRetrySeconds - 1);
    EXPECT_TRUE(http->pending.empty()) << "not before the retry time";
    game.advance(2);
    ASSERT_EQ(http->pending.size(), 1u);
    EXPECT_EQ(json::parse(http->pending[0].first.body)["score"], 66051);
    http->answer(204);
    game.frames(2);
    EXPECT_EQ(eng::KeyValueStore::shared().getInt("friendsScorePending", -1), -1);
}

TEST_F(FriendsClient, ARefusedTokenMakesANewPlayerNextTime) {
    joined();
    client->fetchUserDetails(false);
    http->answer(401, R"({"error": "the token is not valid"})");
    game.frames(2);
    EXPECT_EQ(heard.details, std::vector<int>{social::kUserDetailsFailed});
    EXPECT_EQ(client->friendCode(), "");
    client->fetchUserDetails(false);
    // at() throws when nothing was sent, which fails the test instead of reading past the end of
    // the queue.
    EXPECT_EQ(http->pending.at(0).first.path, "/v1/players");
}

TEST_F(FriendsClient, PostsTheFollowedScoreWhenItChanges) {
    uint64_t awards = 0;
    // The lambda reads awards by reference, so assigning to the variable is all it takes to change
    // the followed score.
    client->followScore([&] { return awards; });
    game.advance(social::FriendsServiceSocial::kScoreCheckSeconds + 1);
    EXPECT_TRUE(http->pending.empty()) << "looking at the score never makes a player";
    joined();
    game.advance(social::FriendsServiceSocial::kScoreCheckSeconds + 1);
    ASSERT_EQ(http->pending.size(), 1u);
    // A score of 0 is posted too, because nothing has been posted for this player yet. From then
    // on only a different value is sent.
    EXPECT_EQ(json::parse(http->answer(204).body)["score"], 0);
    game.advance(social::FriendsServiceSocial::kScoreCheckSeconds + 1);
    EXPECT_TRUE(http->pending.empty()) << "unchanged";
    awards = 65536 + 256;
    game.advance(social::FriendsServiceSocial::kScoreCheckSeconds + 1);
    ASSERT_EQ(http->pending.size(), 1u);
    EXPECT_EQ(json::parse(http->answer(204).body)["score"], 65536 + 256);
}

} // namespace
