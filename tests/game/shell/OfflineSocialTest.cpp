// The offline social network answering from an example profile.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "HostCalls.h"
#include "engine/SceneManager.h"
#include "social/OfflineSocial.h"
#include "social/SocialCodes.h"
#include "support/GameDriver.h"

namespace {

using nlohmann::json;

// The example profile of the README.
constexpr const char* kExampleProfile = R"({
  "player": { "firstName": "Robin", "lastName": "Vale", "id": "100000000000001" },
  "friends": [
    { "id": "100000000000002", "name": "Ada Moss", "score": 66051, "photo": "photos/ada.png" },
    { "id": "100000000000003", "name": "Jon Pike", "score": 256 }
  ],
  "invitees": [ "100000000000004", "55" ]
})";

// Records each answer with the frame it came in.
struct Receiver : social::SocialDelegate {
    // One answer in a common form, so that tests can compare callbacks of different shapes. Which
    // fields mean something depends on what.
    struct Answer {
        std::string what;
        int code = 0;
        uint64_t frame = 0;
        std::string message;
        std::vector<std::string> texts; // recipients, photo path, user, or friend entries
    };
    std::vector<Answer> answers;

    // Stamps the answer with the engine's current frame, which lets answerTo() check that it came
    // later than the request.
    void add(std::string what, int code, const std::string& message, std::vector<std::string> texts = {}) {
        answers.push_back(
            {std::move(what), code, eng::SceneManager::instance().frames(), message, std::move(texts)});
    }
    void fbSessionCallback(int code, const std::string& m) override { add("session", code, m); }
    // The user may be null, as when the details could not be had; the answer then has no texts.
    void fbUserDetailCallback(int code, const std::string& m, const social::SocialUser* u) override {
        add("user", code, m,
            u ? std::vector<std::string>{u->firstName, u->lastName, u->id} : std::vector<std::string>{});
    }
    void fbMessageCallback(int code, const std::string& m) override { add("message", code, m); }
    void fbSendRequestCallback(int code, const std::string& m, const std::vector<std::string>& r) override {
        add("request", code, m, r);
    }
    void fbHighScoresCallback(int code, const std::string& m,
                              const std::vector<social::SocialFriend>* f) override {
        std::vector<std::string> texts;
        if (f)
            for (auto& e : *f)
                texts.push_back(e.id + " " + e.name + " " + std::to_string(e.score));
        // A null list and an empty one are kept apart: null is recorded as "no scores", an empty
        // list as "scores" without entries.
        add(f ? "scores" : "no scores", code, m, texts);
    }
    // This callback carries neither code nor message, so 0 and an empty text fill their places.
    void fbUserPhotoCallback(const std::string& path) override { add("photo", 0, "", {path}); }
    void twitterCallback(int code, const std::string& m) override { add("tweet", code, m); }
};

test::GameDriver::Options noGame() {
    test::GameDriver::Options o;
    o.boot = false;
    return o;
}

class OfflineSocialTest : public ::testing::Test {
  protected:
    // One receiver takes both the Facebook and the Twitter answers, so answerTo() counts them
    // together.
    OfflineSocialTest() : game(noGame()), dataDir(game.dataDir()), net(game.dataDir()) {
        net.setFacebookDelegate(&receiver);
        net.setTwitterDelegate(&receiver);
    }

    void writeProfile(const std::string& text) {
        std::filesystem::create_directories(dataDir / "social/photos");
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before the next request. An earlier profile is replaced.
        std::ofstream(dataDir / "social/profile.json") << text;
    }
    json profileJson() const { return json::parse(std::ifstream(dataDir / "social/profile.json")); }
    // Reads one JSON object per line. A file that does not exist yet gives an empty list, while a
    // broken line throws and fails the test.
    std::vector<json> outbox() const {
        std::vector<json> lines;
        std::ifstream in(dataDir / "social/outbox.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(json::parse(line));
        return lines;
    }
    // Nothing arrives inside the call; the one answer arrives a frame or two later.
    Receiver::Answer answerTo(const std::function<void()>& request) {
        receiver.answers.clear();
        const uint64_t asked = eng::SceneManager::instance().frames();
        request();
        EXPECT_TRUE(receiver.answers.empty()) << "answered inside the call";
        game.frames(2);
        EXPECT_EQ(receiver.answers.size(), 1u);
        // The EXPECT above does not leave the method, so without this check a missing answer would
        // mean reading element 0 of an empty vector.
        if (receiver.answers.empty())
            return {};
        EXPECT_GT(receiver.answers[0].frame, asked);
        return receiver.answers[0];
    }

    // The order of the members matters: dataDir and net are built from game, and net, which was
    // given the receiver's address, is destroyed before the receiver.
    test::GameDriver game;
    std::filesystem::path dataDir;
    Receiver receiver;
    social::OfflineSocial net;
};

TEST_F(OfflineSocialTest, LoginSucceedsOnlyWithAProfile) {
    EXPECT_FALSE(net.isNetworkReachable("social.zintara.example"));
    auto failed = answerTo([&] { net.login(true); });
    EXPECT_EQ(failed.what, "session");
    EXPECT_EQ(failed.code, social::kSessionLoginFailed);
    EXPECT_FALSE(net.isSessionActive());

    // The same net object failed a moment ago and now succeeds, so the profile is looked up again
    // later and not only when the object is made.
    writeProfile(kExampleProfile);
    EXPECT_TRUE(net.isNetworkReachable("social.zintara.example"));
    auto ok = answerTo([&] { net.login(true); });
    EXPECT_EQ(ok.code, social::kSessionLoggedIn);
    EXPECT_TRUE(net.isSessionActive());

    auto user = answerTo([&] { net.fetchUserDetails(false); });
    EXPECT_EQ(user.what, "user");
    EXPECT_EQ(user.texts, (std::vector<std::string>{"Robin", "Vale", "100000000000001"}));
}

TEST_F(OfflineSocialTest, WallPostGoesToTheOutbox) {
    writeProfile(kExampleProfile);
    auto posted = answerTo([&] {
        net.postOnWall("Zintara", "Unique series of exciting mini-games!", "", "Robin earned 3 medals",
                       "https://media.zintara.example/i.png", "https://apps.zintara.example/app/zintara");
    });
    EXPECT_EQ(posted.what, "message");
    EXPECT_EQ(posted.code, social::kMessagePosted);
    auto lines = outbox();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "wall");
    EXPECT_EQ(lines[0]["heading"], "Zintara");
    EXPECT_EQ(lines[0]["caption"], "Unique series of exciting mini-games!");
    // The six arguments appear under heading, caption, description, message, picture and link in
    // the order of the call. An empty one is written as an empty string and not left out.
    EXPECT_EQ(lines[0]["description"], "");
    EXPECT_EQ(lines[0]["message"], "Robin earned 3 medals");
    EXPECT_EQ(lines[0]["picture"], "https://media.zintara.example/i.png");
    EXPECT_EQ(lines[0]["link"], "https://apps.zintara.example/app/zintara");
    // Only the type is checked, as the value changes from run to run.
    EXPECT_TRUE(lines[0]["time"].is_string());
}

TEST_F(OfflineSocialTest, InviteReachesTheInviteesInRecordSlots) {
    writeProfile(kExampleProfile);
    auto sent =
        answerTo([&] { net.sendRequest(social::SocialService::RequestKind::Invite, "Join me", {}, ""); });
    EXPECT_EQ(sent.code, social::kInviteRequestSent);
    // The answer pads "55" with zeros to 15 digits and adds a semicolon, the slot form
    // checkInvitedFriends() cuts by, while the outbox below keeps the ids as the profile spells
    // them.
    ASSERT_EQ(sent.texts, (std::vector<std::string>{"100000000000004;", "000000000000055;"}));
    auto lines = outbox();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "request");
    EXPECT_EQ(lines[0]["type"], "invite");
    EXPECT_EQ(lines[0]["recipients"], json({"100000000000004", "55"}));

    // The joined slots are what the record's invite reward expects.
    EXPECT_EQ(HostCalls::checkInvitedFriends(sent.texts[0] + sent.texts[1], 0), 2);
    // The first call stored both slots, so the same ids now bring nothing. The limit is not the
    // cause, for with two rewarded there is still room for one.
    EXPECT_EQ(HostCalls::checkInvitedFriends(sent.texts[0] + sent.texts[1], 2), 0);
}

TEST_F(OfflineSocialTest, RequestAnswersWithoutProfileOrRecipients) {
    // Three outcomes: an error without a profile, a cancelled request when neither the call nor
    // the profile names a recipient, and a sent one when the call names its own, even though "7"
    // is not in the profile.
    auto noProfile =
        answerTo([&] { net.sendRequest(social::SocialService::RequestKind::Invite, "x", {}, ""); });
    EXPECT_EQ(noProfile.code, social::kInviteRequestError);
    writeProfile(R"({"player": {"firstName": "A", "lastName": "B", "id": "1"}})");
    auto nobody = answerTo([&] { net.sendRequest(social::SocialService::RequestKind::Invite, "x", {}, ""); });
    EXPECT_EQ(nobody.code, social::kInviteRequestCancelled);
    auto gift = answerTo([&] { net.sendRequest(social::SocialService::RequestKind::Gift, "x", {"7"}, ""); });
    EXPECT_EQ(gift.code, social::kGiftRequestSent);
}

TEST_F(OfflineSocialTest, HighScoresListThePlayerAndFriendsWithThePostedScore) {
    writeProfile(kExampleProfile);
    // Not wrapped in answerTo(): the profile and the outbox are read straight after the call with
    // no frame played, so posting a score writes both before it returns.
    net.postScore(65793);
    EXPECT_EQ(profileJson()["player"]["score"], 65793);
    EXPECT_EQ(profileJson()["friends"][0]["name"], "Ada Moss"); // the rest of the profile survives
    ASSERT_EQ(outbox().size(), 1u);
    EXPECT_EQ(outbox()[0]["kind"], "score");
    EXPECT_EQ(outbox()[0]["score"], 65793);

    auto scores = answerTo([&] { net.getHighScores(); });
    EXPECT_EQ(scores.what, "scores");
    EXPECT_EQ(scores.code, social::kHighScoresFetched);
    // The player comes first, then the friends in the profile's order. It is not a ranking: the
    // player's 65793 stands above Ada Moss's 66051. The player's name is the first and last name
    // joined.
    EXPECT_EQ(scores.texts,
              (std::vector<std::string>{"100000000000001 Robin Vale 65793", "100000000000002 Ada Moss 66051",
                                        "100000000000003 Jon Pike 256"}));
}

TEST_F(OfflineSocialTest, PhotoRequestGivesTheLocalFile) {
    writeProfile(kExampleProfile);
    // The content is no real picture, so the answer does not depend on decoding the file.
    std::ofstream(dataDir / "social/photos/ada.png") << "png";
    auto ada = answerTo([&] { net.getProfilePicture("100000000000002", 68, 68, false); });
    EXPECT_EQ(ada.what, "photo");
    ASSERT_EQ(ada.texts.size(), 1u);
    // Compares the files and not the path texts, so another spelling of the same path passes; both
    // must exist.
    EXPECT_TRUE(std::filesystem::equivalent(ada.texts[0], dataDir / "social/photos/ada.png"));
    // A friend without a photo and an unknown id are still answered, with an empty path, so a
    // caller waiting for the callback is not left hanging.
    EXPECT_EQ(answerTo([&] { net.getProfilePicture("100000000000003", 68, 68, false); }).texts[0], "");
    EXPECT_EQ(answerTo([&] { net.getProfilePicture("unknown", 68, 68, false); }).texts[0], "");
}

TEST_F(OfflineSocialTest, MalformedProfileIsReportedOnceAndCountsAsNone) {
    // In turn: text that is not JSON, a player without an id, a friend with nothing but an id, and
    // a negative score. The last three parse as JSON, so the contents are checked too.
    const char* broken[] = {
        "{ not json",
        R"({"player": {"firstName": "A", "lastName": "B"}})",
        R"({"player": {"firstName": "A", "lastName": "B", "id": "1"}, "friends": [{"id": "2"}]})",
        R"({"player": {"firstName": "A", "lastName": "B", "id": "1", "score": -1}})",
    };
    for (const char* text : broken) {
        writeProfile(text);
        // Cleared for each text, so the single line expected below covers the login, the
        // reachability check and the score request together, and a newly written broken profile is
        // reported again.
        game.clearLog();
        EXPECT_EQ(answerTo([&] { net.login(true); }).code, social::kSessionLoginFailed) << text;
        EXPECT_FALSE(net.isNetworkReachable("x"));
        // The result is not looked at, but answerTo() still checks that exactly one answer
        // arrives.
        answerTo([&] { net.getHighScores(); });
        ASSERT_EQ(game.logLines().size(), 1u) << text;
        EXPECT_NE(game.logLines()[0].find("malformed"), std::string::npos) << game.logLines()[0];
        EXPECT_NE(game.logLines()[0].find("profile.json"), std::string::npos) << game.logLines()[0];
    }
}

TEST_F(OfflineSocialTest, AnswersWaitWhileInTheBackgroundAndGoToTheReceiverOfThatFrame) {
    writeProfile(kExampleProfile);
    Receiver screen;
    game.background();
    net.login(true);
    game.frames(10);
    EXPECT_TRUE(receiver.answers.empty());
    // The receiver is changed after the request and before the answer. The answer reaches the new
    // one, so the delegate is looked up on delivery and not remembered from the call.
    net.setFacebookDelegate(&screen);
    game.foreground();
    game.frames(2);
    EXPECT_TRUE(receiver.answers.empty());
    ASSERT_EQ(screen.answers.size(), 1u);
    EXPECT_EQ(screen.answers[0].code, social::kSessionLoggedIn);
}

TEST_F(OfflineSocialTest, PageAndTweet) {
    net.openPage("zintara.brain.games", true);
    // The link is with the host as soon as the call returns, without a frame in between and
    // without a profile.
    ASSERT_EQ(game.host().links().size(), 1u);
    EXPECT_EQ(game.host().links()[0], "https://www.facebook.com/zintara.brain.games");

    EXPECT_EQ(answerTo([&] { net.tweet("Train your brain", "tweet_icon.png"); }).what, "tweet");
    auto lines = outbox();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["kind"], "tweet");
    EXPECT_EQ(lines[0]["text"], "Train your brain");
    EXPECT_EQ(lines[0]["image"], "tweet_icon.png");
}

} // namespace
