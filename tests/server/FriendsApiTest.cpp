// The friends API as a table of requests and answers, on both storages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "FriendsApi.h"
#include "ServiceStorage.h"
#include "engine/resources/Image.h"

namespace {
using friends::ApiRequest;
using friends::ApiResponse;
using json = nlohmann::json;

// Reads in binary so that picture bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string resource(const std::string& name) {
    return readFile(std::string(ZINTARA_RESOURCE_ROOT) + "/iphonehd/" + name);
}

// A plain picture with 200 in every channel, alpha included. The bytes are read back before the
// temporary folder goes at the end of the function.
std::string pngOf(int w, int h) {
    test::TempDir dir("photo");
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 200);
    eng::writePng(dir.file("p.png"), rgba.data(), w, h);
    return readFile(dir.file("p.png"));
}

// Runs each test against the storage named by the parameter, on a fresh database. Requests go
// straight into FriendsApi::handle(), with no socket between.
class FriendsApiTest : public ::testing::TestWithParam<std::string> {
  protected:
    struct Someone {
        int64_t id = 0;
        std::string token, code;
    };

    void SetUp() override {
        url = test::freshDatabase(GetParam(), dir);
        // Leaves the test as skipped when the parameter's database is not there, before anything
        // tries to open it.
        SKIP_WITHOUT_DATABASE(url);
        store = test::openStore(url);
        ASSERT_TRUE(store);
        friends::ApiLimits generous;
        // With zeros these limits do not get in the way of the many requests the tests send from
        // one address. RefusesTooManyRequests builds an api of its own with tight ones.
        generous.perToken = generous.perAddress = generous.joinsPerAddress = 0;
        api = std::make_unique<friends::FriendsApi>(*store, generous);
    }

    ApiResponse call(const std::string& method, const std::string& path, const std::string& body = "",
                     const std::string& token = "") {
        // An empty token sends an empty authorization field, not "Bearer " with nothing after it.
        // The last field is the caller's address, the same for every request made through here.
        return api->handle({method, path, token.empty() ? "" : "Bearer " + token, body, "127.0.0.1"});
    }
    // Goes on after a status other than 201, and reading the missing fields then throws, which
    // ends the test.
    Someone join(const std::string& name) {
        ApiResponse r = call("POST", "/v1/players", json{{"name", name}}.dump());
        EXPECT_EQ(r.status, 201) << r.body;
        json doc = json::parse(r.body);
        return {doc["id"].get<int64_t>(), doc["token"], doc["code"]};
    }
    // The first of two players to add the other gets 201. The second gets 200, because the request
    // is already waiting and the two become friends.
    int befriend(const Someone& a, const Someone& b) {
        return call("POST", "/v1/friends", json{{"code", b.code}}.dump(), a.token).status;
    }
    // Every row of every table, to show that a refused request changed nothing.
    std::string everything() {
        // Opens a connection of its own, so it sees what is really kept in the database and not
        // what the store may hold in memory.
        std::string why;
        auto db = friends::SqlDatabase::open(url, why);
        auto c = db->connect();
        std::string out;
        for (const char* table : {"players", "friend_requests", "photos", "posts"})
            for (const auto& row : c->query(std::string("SELECT * FROM ") + table + " ORDER BY 1, 2", {})) {
                for (const auto& col : row)
                    out += col.value_or("NULL") + "|";
                out += "\n";
            }
        return out;
    }

    // Declared before the store and the api so that it is destroyed after them. The api holds on
    // to the store and so has to come last of the three.
    test::TempDir dir{"friends-api"};
    std::string url;
    std::unique_ptr<friends::FriendsStore> store;
    std::unique_ptr<friends::FriendsApi> api;
};

TEST_P(FriendsApiTest, AnswersEveryRequestOfTheTable) {
    // Ada and Bo are friends, and Cy has asked Ada without an answer. The rows below rest on this:
    // Cy's name, post and photo must stay hidden from Ada, and hers from Cy.
    Someone ada = join("Ada Moss"), bo = join("Bo"), cy = join("Cy");
    ASSERT_EQ(befriend(ada, bo), 201);
    ASSERT_EQ(befriend(bo, ada), 200);
    ASSERT_EQ(befriend(cy, ada), 201); // Cy asked, Ada never answered
    ASSERT_EQ(call("PUT", "/v1/me/photo", resource("fb_user_icon.jpg"), bo.token).status, 204);
    ASSERT_EQ(call("PUT", "/v1/me/photo", pngOf(40, 30), cy.token).status, 204);
    ASSERT_EQ(call("POST", "/v1/posts", R"({"text": "hello from Ada"})", ada.token).status, 201);
    ASSERT_EQ(call("POST", "/v1/posts", R"({"text": "hello from Bo"})", bo.token).status, 201);
    ASSERT_EQ(call("POST", "/v1/posts", R"({"text": "secret of Cy"})", cy.token).status, 201);
    // Three counts packed into bytes: 131841 = 2 * 65536 + 3 * 256 + 1.
    ASSERT_EQ(call("PUT", "/v1/me/score", R"({"score": 131841})", cy.token).status, 204);

    // "unknown" has the right form but belongs to nobody, "short" has the wrong length and "upper"
    // the wrong case. All of them must get the same 401.
    std::map<std::string, std::string> tokens = {{"ada", ada.token},
                                                 {"bo", bo.token},
                                                 {"cy", cy.token},
                                                 {"none", ""},
                                                 {"unknown", std::string(64, 'a')},
                                                 {"short", "abc"},
                                                 {"upper", std::string(64, 'A')}};
    // Puts ids and codes, known only once the players have joined, into the table's texts. The
    // closing brace belongs to the key, so {ada} does not match inside {ada.code}, and no value
    // contains a key, so the inner loop ends.
    auto fill = [&](std::string s) {
        for (auto [key, value] : std::map<std::string, std::string>{{"{ada}", std::to_string(ada.id)},
                                                                    {"{bo}", std::to_string(bo.id)},
                                                                    {"{cy}", std::to_string(cy.id)},
                                                                    {"{ada.code}", ada.code},
                                                                    {"{bo.code}", bo.code}})
            for (size_t at; (at = s.find(key)) != std::string::npos;)
                s.replace(at, key.size(), value);
        return s;
    };
    const std::string big(9000, 'x');
    // The bytes ff and fe occur nowhere in valid UTF-8.
    const std::string bad = "\xff\xfe";

    // shows must appear in the answer's body and hides must not. Either is left unchecked when
    // empty.
    struct Case {
        const char* what;
        const char* who;
        const char* method;
        std::string path, body;
        int status;
        std::string shows = "", hides = "";
    };
    // The rows run in order on one database, and later ones build on earlier ones: Cy can be
    // refused a second inviter only after naming Bo. Each count in a packed score stops below 21,
    // so 21 and 5376 = 21 * 256 are refused, and so is 16777216, which needs a fourth byte. A
    // number no player has gets the same 403 as a stranger's photo, so the answer does not tell
    // which players exist.
    const Case cases[] = {
        // joining
        {"a plain name", "none", "POST", "/v1/players", R"({"name": "Dee"})", 201, "\"token\""},
        {"a name with spaces around it", "none", "POST", "/v1/players", R"({"name": "  Eve  "})", 201,
         "\"code\""},
        {"a name that looks like SQL", "none", "POST", "/v1/players",
         R"({"name": "Robert'); DROP TABLE players;--"})", 201},
        {"a name in other scripts", "none", "POST", "/v1/players", R"({"name": "Zoë Ångström 李小龍"})", 201},
        {"40 two-byte characters", "none", "POST", "/v1/players",
         json{{"name",
               [] {
                   // These 40 characters take 80 bytes and are accepted, while 41 one-byte letters
                   // in the next row are not. The limit counts characters.
                   std::string s;
                   for (int i = 0; i < 40; ++i)
                       s += "é";
                   return s;
               }()}}
             .dump(),
         201},
        {"41 characters", "none", "POST", "/v1/players", json{{"name", std::string(41, 'n')}}.dump(), 400},
        {"an empty name", "none", "POST", "/v1/players", R"({"name": ""})", 400, "\"error\""},
        {"only spaces", "none", "POST", "/v1/players", R"({"name": "  \u00a0 "})", 400},
        {"a control character", "none", "POST", "/v1/players", R"({"name": "Ada\u0007"})", 400},
        {"a number for a name", "none", "POST", "/v1/players", R"({"name": 7})", 400},
        {"no name", "none", "POST", "/v1/players", R"({"nom": "Ada"})", 400},
        {"not JSON", "none", "POST", "/v1/players", "name=Ada", 400},
        {"invalid UTF-8", "none", "POST", "/v1/players", "{\"name\": \"" + bad + "\"}", 400},
        {"a JSON array", "none", "POST", "/v1/players", R"(["Ada"])", 400},
        {"an oversized body", "none", "POST", "/v1/players", json{{"name", "Ada"}, {"pad", big}}.dump(), 413},
        // who is asking
        {"no token", "none", "GET", "/v1/me", "", 401, "\"error\""},
        {"an unknown token", "unknown", "GET", "/v1/me", "", 401},
        {"a short token", "short", "GET", "/v1/me", "", 401},
        {"a token in capitals", "upper", "GET", "/v1/me", "", 401},
        {"the player", "ada", "GET", "/v1/me", "", 200, "\"name\":\"Ada Moss\""},
        {"an unknown path", "ada", "GET", "/v1/nothing", "", 404, "\"error\""},
        {"a method not served", "ada", "DELETE", "/v1/me", "", 404},
        // scores
        {"a packed score", "ada", "PUT", "/v1/me/score", R"({"score": 66051})", 204},
        {"21 lightnings", "ada", "PUT", "/v1/me/score", R"({"score": 21})", 400},
        {"21 stars", "ada", "PUT", "/v1/me/score", R"({"score": 5376})", 400},
        {"a fourth byte", "ada", "PUT", "/v1/me/score", R"({"score": 16777216})", 400},
        {"a negative score", "ada", "PUT", "/v1/me/score", R"({"score": -1})", 400},
        {"a score as text", "ada", "PUT", "/v1/me/score", R"({"score": "5"})", 400},
        {"a fractional score", "ada", "PUT", "/v1/me/score", R"({"score": 1.5})", 400},
        {"a score without a token", "none", "PUT", "/v1/me/score", R"({"score": 1})", 401},
        // friends
        {"adding again", "ada", "POST", "/v1/friends", R"({"code": "{bo.code}"})", 200, "\"mutual\":true"},
        {"a code typed loosely", "bo", "POST", "/v1/friends", "", 200},
        {"one's own code", "ada", "POST", "/v1/friends", R"({"code": "{ada.code}"})", 400},
        {"a code nobody has", "ada", "POST", "/v1/friends", R"({"code": "ZZZZ-ZZZZ"})", 404},
        {"a code that looks like SQL", "ada", "POST", "/v1/friends", R"({"code": "' OR 1=1 --"})", 400},
        {"a number for a code", "ada", "POST", "/v1/friends", R"({"code": 12345678})", 400},
        {"the list of a friend", "ada", "GET", "/v1/friends", "", 200, "\"name\":\"Bo\"", "Cy"},
        {"the list for an unknown token", "unknown", "GET", "/v1/friends", "", 401, "\"error\""},
        {"a request not answered shows nobody", "cy", "GET", "/v1/friends", "", 200, "\"name\":\"Cy\"",
         "Ada"},
        // photos
        {"a friend's photo", "ada", "GET", "/v1/players/{bo}/photo", "", 200, "PNG"},
        {"a stranger's photo", "ada", "GET", "/v1/players/{cy}/photo", "", 403, "\"error\""},
        {"a photo of someone who asked", "cy", "GET", "/v1/players/{ada}/photo", "", 403},
        {"a photo of a friend of a friend", "cy", "GET", "/v1/players/{bo}/photo", "", 403},
        {"one's own missing photo", "ada", "GET", "/v1/players/{ada}/photo", "", 404},
        {"a player nobody is", "ada", "GET", "/v1/players/999999/photo", "", 403},
        {"a malformed player", "ada", "GET", "/v1/players/1x/photo", "", 404},
        {"a picture that is not one", "ada", "PUT", "/v1/me/photo", "GIF89a not really", 400},
        {"half a PNG", "ada", "PUT", "/v1/me/photo", pngOf(64, 64).substr(0, 60), 400},
        {"a photo too large", "ada", "PUT", "/v1/me/photo", std::string(256 * 1024 + 1, 'p'), 413},
        // posts
        {"500 characters", "ada", "POST", "/v1/posts", json{{"text", std::string(500, 'w')}}.dump(), 201},
        {"501 characters", "ada", "POST", "/v1/posts", json{{"text", std::string(501, 'w')}}.dump(), 400},
        {"an empty post", "ada", "POST", "/v1/posts", R"({"text": " "})", 400},
        {"a friend's feed", "ada", "GET", "/v1/feed", "", 200, "hello from Bo", "secret of Cy"},
        {"a stranger's feed", "cy", "GET", "/v1/feed", "", 200, "secret of Cy", "hello from"},
        // invitations
        {"naming one's own code", "cy", "POST", "/v1/invites", R"({"code": "{bo.code}"})", 201, "true"},
        {"naming a second inviter", "cy", "POST", "/v1/invites", R"({"code": "{ada.code}"})", 200, "false"},
        {"an invite with a bad code", "bo", "POST", "/v1/invites", R"({"code": "nope"})", 400},
        {"naming someone who joined later", "ada", "POST", "/v1/invites", R"({"code": "{bo.code}"})", 200,
         "joined before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string body = fill(c.body);
        // This row's body depends on Ada's code and is built here, found by its description.
        // Change the two texts together, or the row sends an empty body.
        if (std::string(c.what) == "a code typed loosely") {
            // lower case, no dash, O for 0 and I for 1
            std::string loose;
            // K7QF-2M9X would become k7qf2m9x, and a 0 or 1 in the code becomes the letter it is
            // easily taken for. The service has to find Ada by it all the same.
            for (char ch : ada.code)
                if (ch != '-')
                    loose += ch == '0' ? 'o' : ch == '1' ? 'i' : static_cast<char>(std::tolower(ch));
            body = json{{"code", loose}}.dump();
        }
        // The dump is taken only for requests that must be refused, since the good ones may change
        // the tables.
        std::string before = c.status >= 400 ? everything() : "";
        // at() throws on a name missing from tokens, so a misspelt row fails instead of asking
        // without a token.
        ApiResponse r = call(c.method, fill(c.path), body, tokens.at(c.who));
        EXPECT_EQ(r.status, c.status) << r.body.substr(0, 200);
        if (!c.shows.empty()) {
            EXPECT_NE(r.body.find(c.shows), std::string::npos) << r.body.substr(0, 300);
        }
        if (!c.hides.empty()) {
            EXPECT_EQ(r.body.find(c.hides), std::string::npos) << r.body.substr(0, 300);
        }
        if (c.status >= 400) {
            // With exceptions off, a body that is not JSON gives a discarded value. It is no
            // object, so the check below fails and shows the body.
            json doc = json::parse(r.body, nullptr, false);
            EXPECT_TRUE(doc.is_object() && doc.contains("error") && doc["error"].is_string()) << r.body;
            EXPECT_EQ(everything(), before) << "a refused request changed what is kept";
        }
    }
    // What the table's good requests left behind.
    json me = json::parse(call("GET", "/v1/me", "", ada.token).body);
    // Left by the one accepted score of Ada's. The refused ones after it did not replace it.
    EXPECT_EQ(me["score"], 66051);
    json list = json::parse(call("GET", "/v1/friends", "", bo.token).body)["friends"];
    // Bo's list is Ada and then Bo himself. Ada's photo is null because all three of her uploads
    // were refused.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]["photo"], "/v1/players/" + std::to_string(bo.id) + "/photo");
    EXPECT_TRUE(list[0]["photo"].is_null());
    // Only Cy counts as invited by Bo. Ada named him too, but she had joined before him.
    EXPECT_EQ(json::parse(call("GET", "/v1/me", "", bo.token).body)["invited"], json::array({cy.id}));
}

TEST_P(FriendsApiTest, KeepsNamesAsTypedOnceTrimmed) {
    // Trimming also takes the no-break space U+00A0 and the ideographic space U+3000 off the ends,
    // while spaces inside stay. Quotes, a backslash and SQL text must come back exactly as typed,
    // through both JSON and the database.
    const std::pair<std::string, std::string> names[] = {
        {"  Eve  ", "Eve"},
        {"Robert'); DROP TABLE players;--", "Robert'); DROP TABLE players;--"},
        {"\u00a0Zoë Ångström 李小龍\u3000", "Zoë Ångström 李小龍"},
        {"a\"b\\c", "a\"b\\c"},
    };
    for (const auto& [typed, kept] : names) {
        Someone p = join(typed);
        json me = json::parse(call("GET", "/v1/me", "", p.token).body);
        EXPECT_EQ(me["name"], kept);
        EXPECT_EQ(me["code"], p.code);
    }
}

TEST_P(FriendsApiTest, StoresOnlyAHashOfTheToken) {
    Someone p = join("Ada");
    EXPECT_EQ(p.token.size(), 64u);
    // The token is looked for as plain text in every column of the dumped tables.
    EXPECT_EQ(everything().find(p.token), std::string::npos);
    // A second player of the same name gets a token of their own, so it cannot be derived from the
    // name alone.
    EXPECT_NE(join("Ada").token, p.token);
}

TEST_P(FriendsApiTest, RewardsThreeNewcomersAtMost) {
    Someone host = join("Host");
    std::vector<int64_t> rewarded;
    for (int i = 0; i < 4; ++i) {
        Someone newcomer = join("New " + std::to_string(i));
        ApiResponse r = call("POST", "/v1/invites", json{{"code", host.code}}.dump(), newcomer.token);
        if (i < 3) {
            EXPECT_EQ(r.status, 201);
            rewarded.push_back(newcomer.id);
        } else {
            // The fourth newcomer is not refused with an error: the request succeeds with 200 but
            // earns the host nothing.
            EXPECT_EQ(r.status, 200);
            EXPECT_NE(r.body.find("\"rewarded\":false"), std::string::npos);
        }
    }
    // Compares the order too: the ids are listed in the order in which the newcomers named the
    // host.
    EXPECT_EQ(json::parse(call("GET", "/v1/me", "", host.token).body)["invited"], json(rewarded));
}

TEST_P(FriendsApiTest, RewardsThreeNewcomersAtMostWhenTheyAllNameTheInviterAtOnce) {
    Someone host = join("Host");
    std::vector<Someone> newcomers;
    for (int i = 0; i < 8; ++i)
        newcomers.push_back(join("New " + std::to_string(i)));
    // Sized before the threads start, so each one writes an element of its own and needs no lock.
    std::vector<int> statuses(newcomers.size());
    {
        // The threads are joined when the vector goes at the end of this block, so every status is
        // written before it is counted.
        std::vector<std::jthread> at;
        for (size_t i = 0; i < newcomers.size(); ++i)
            at.emplace_back([&, i] {
                statuses[i] =
                    call("POST", "/v1/invites", json{{"code", host.code}}.dump(), newcomers[i].token).status;
            });
    }
    // Which three come first is up to the scheduler, so only the numbers are checked. If counting
    // the rewards and adding one were not a single step to the database, more than three could get
    // through.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 201), 3);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 5);
    EXPECT_EQ(json::parse(call("GET", "/v1/me", "", host.token).body)["invited"].size(), 3u);
}

TEST_P(FriendsApiTest, ShrinksALargePhotoToAFreshPng) {
    Someone p = join("Ada");
    // The longer side comes down to 256 and the other follows in proportion: 600 * 256 / 1000 =
    // 153.6, cut to 153.
    ASSERT_EQ(call("PUT", "/v1/me/photo", pngOf(1000, 600), p.token).status, 204);
    ApiResponse r = call("GET", "/v1/players/" + std::to_string(p.id) + "/photo", "", p.token);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.contentType, "image/png");
    // A view of the body's bytes, not a copy, so r has to live through the decoding.
    auto image =
        eng::Image::decode(std::span(reinterpret_cast<const unsigned char*>(r.body.data()), r.body.size()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 153);
}

TEST_P(FriendsApiTest, RefusesTooManyRequests) {
    friends::ApiLimits tight;
    // The rates are so small that practically nothing is regained during the test. What counts is
    // the bursts: three requests for a token, six for an address and one join for an address.
    tight.perToken = 0.001;
    tight.perTokenBurst = 3;
    tight.perAddress = 0.001;
    tight.perAddressBurst = 6;
    tight.joinsPerAddress = 0.001;
    tight.joinsBurst = 1;
    // A second api on the same store, so the limits SetUp() chose do not apply to it.
    friends::FriendsApi limited(*store, tight);
    auto at = [&](const std::string& peer, const std::string& method, const std::string& path,
                  const std::string& body, const std::string& token) {
        return limited.handle({method, path, token.empty() ? "" : "Bearer " + token, body, peer});
    };
    ApiResponse joined = at("10.0.0.1", "POST", "/v1/players", R"({"name": "Ada"})", "");
    ASSERT_EQ(joined.status, 201);
    std::string token = json::parse(joined.body)["token"];
    // Only the limit on joins is used up here. The refused join still counts as one of the
    // address's six.
    EXPECT_EQ(at("10.0.0.1", "POST", "/v1/players", R"({"name": "Bo"})", "").status, 429);
    // A refused join still leaves the address its other requests.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(at("10.0.0.1", "GET", "/v1/me", "", token).status, 200);
    // The three requests above used up the token's burst. This address is new, so only the token
    // can be the reason for the refusal.
    ApiResponse refused = at("10.0.0.2", "GET", "/v1/me", "", token);
    EXPECT_EQ(refused.status, 429) << "the token's own limit follows it to another address";
    EXPECT_NE(refused.body.find("\"error\""), std::string::npos);
    EXPECT_EQ(at("10.0.0.1", "GET", "/v1/me", "", "").status, 401);
    EXPECT_EQ(at("10.0.0.1", "GET", "/v1/me", "", "").status, 429) << "the address has had its six";
}

TEST_P(FriendsApiTest, MigratesOnceAndRefusesANewerSchema) {
    EXPECT_EQ(store->schemaVersion(), friends::FriendsStore::latestSchemaVersion());
    Someone p = join("Ada");
    // Closes the first store before the same database is opened again. The api still refers to the
    // old store, so no call() may be made until it has been rebuilt below.
    store.reset();
    store = test::openStore(url);
    EXPECT_EQ(store->schemaVersion(), friends::FriendsStore::latestSchemaVersion());
    api = std::make_unique<friends::FriendsApi>(*store);
    // The token from before the reopening still works, so opening a database that is already up to
    // date keeps its players.
    EXPECT_EQ(call("GET", "/v1/me", "", p.token).status, 200);

    std::string why;
    auto db = friends::SqlDatabase::open(url, why);
    // Marks the database as migrated to version 99, beyond what this program knows. Opening it
    // must throw, so that an older program does not work on tables it does not understand.
    db->connect()->query("INSERT INTO schema_migrations (version, applied) VALUES (99, 0)", {});
    EXPECT_THROW(friends::FriendsStore{std::move(db)}, friends::SqlError);
}

// Runs every TEST_P above once for each entry of kStorages, so a new test covers all the storages
// without further work.
INSTANTIATE_TEST_SUITE_P(Storages, FriendsApiTest, ::testing::ValuesIn(test::kStorages));

} // namespace
