/*
 * Connects the game's social screens to a friends service over HTTP, with the player's id, token
 * and friend code kept in the shared key-value store. Work that needs a player goes through
 * ensurePlayer(), which joins first if no token is stored, and then through call(), which attaches
 * the token and watches for refusals. tick(), run by an endless action on m_courier, drives
 * deferred calls, the transport's deliver() and the score checks. Results reach the screen through
 * answerFacebook(). Page opening and tweets are passed on to m_offline.
 */
#include "social/FriendsServiceSocial.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Action.h"
#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "social/SocialCodes.h"
#include "social/SocialProfile.h"

namespace social {

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// Values are saved under these names, so renaming one orphans what is already stored: losing the
// token, for instance, makes the player join again as a new one.
constexpr const char* kIdKey = "friendsId";
constexpr const char* kTokenKey = "friendsToken";
constexpr const char* kCodeKey = "friendsCode";
constexpr const char* kTokenServerKey = "friendsTokenServer";
// Both score keys hold -1 when there is no score. Pending is the score still to be sent, posted is
// the last one the service accepted.
constexpr const char* kPendingScoreKey = "friendsScorePending";
constexpr const char* kPostedScoreKey = "friendsScorePosted";
constexpr const char* kInviterNamedKey = "friendsInviterNamed";
constexpr const char* kUnreachable = "The friends service cannot be reached";
// What the service may send back before it counts as nonsense.
constexpr size_t kMaxFriends = 1000;
// Counted in bytes, not characters: a name of 40 four-byte characters takes 160 bytes and still
// fits.
constexpr size_t kMaxNameBytes = 200;
// 16777215, which fits a 32-bit int. postScore() relies on this when it narrows the score for the
// record.
constexpr int64_t kMaxScore = 0xFFFFFF;

// Calls fn with the time of every frame, for as long as it runs.
class EveryFrame : public eng::Action {
  public:
    explicit EveryFrame(std::function<void(double)> fn) : m_fn(std::move(fn)) {}
    double advance(double dt) override {
        m_fn(dt);
        return 0;
    }
    // Never done, and advance() reports no time left over, so only stopAllActions() in the
    // destructor ends it.
    bool isDone() const override { return false; }
    double duration() const override { return 0; }

  private:
    std::function<void(double)> m_fn;
};

eng::KeyValueStore& record() {
    return eng::KeyValueStore::shared();
}

// The answer's body as a JSON object, or nothing.
std::optional<json> object(const HttpAnswer& a) {
    // With exceptions turned off, a body that does not parse, such as an empty one, gives a
    // discarded value instead of throwing out of an answer handler.
    json doc = json::parse(a.body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return std::nullopt;
    return doc;
}

// Accepts only a JSON integer above zero: 7 passes, while 0, -7, 7.0 and "7" give nothing. An
// unsigned value too large for int64_t turns negative in the conversion and is refused as well.
std::optional<int64_t> positiveId(const json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_number_integer() || it->get<int64_t>() <= 0)
        return std::nullopt;
    return it->get<int64_t>();
}

// The size is checked on a reference before the text is copied. A text that is too long is refused
// whole, never cut.
std::optional<std::string> shortText(const json& doc, const char* key, size_t maxBytes) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_string() || it->get_ref<const std::string&>().size() > maxBytes)
        return std::nullopt;
    return it->get<std::string>();
}

// 64 lowercase hex digits; uppercase ones are refused.
bool isToken(const std::string& t) {
    if (t.size() != 64)
        return false;
    for (char c : t)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Four characters, a dash, four characters, such as AB12-CD34. Lowercase letters do not pass.
bool isCode(const std::string& c) {
    if (c.size() != 9 || c[4] != '-')
        return false;
    for (size_t i = 0; i < c.size(); ++i)
        if (i != 4 && !((c[i] >= '0' && c[i] <= '9') || (c[i] >= 'A' && c[i] <= 'Z')))
            return false;
    return true;
}

// Gives nothing both for a file that cannot be opened and for one over the limit; an empty file
// gives an empty string.
std::optional<std::string> readFile(const fs::path& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // One byte more than allowed is asked for, so an oversized file shows itself without being
    // read to its end. With a limit of 262144, a read that returns 262145 bytes means too large,
    // and 262144 is still accepted.
    std::string bytes(maxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > maxBytes)
        return std::nullopt;
    return bytes;
}
} // namespace

// Trailing slashes go because request paths such as /v1/me begin with one. They are removed before
// the prefix test, so a scheme with no host behind it loses its slashes and is refused. A query or
// fragment is refused too, since a path appended after it would become part of it.
std::optional<std::string> FriendsServiceSocial::serviceAddress(const std::string& url) {
    std::string base = url;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    bool web = base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0;
    if (!web || base.find_first_of(" \t\r\n?#") != std::string::npos || base.size() > 300) {
        eng::log("Friends service address \"%s\" is not http://HOST:PORT or https://...; playing offline",
                 url.c_str());
        return std::nullopt;
    }
    eng::log("Friends service: %s", base.c_str());
    return base;
}

// The transport is used in every tick() without a null check, so the caller must pass one. The
// stored server is compared before the courier starts, so no request carries a token that another
// service issued.
FriendsServiceSocial::FriendsServiceSocial(std::string dataDir, std::string serverUrl,
                                           std::unique_ptr<HttpTransport> transport)
    : m_dataDir(std::move(dataDir)), m_server(std::move(serverUrl)), m_transport(std::move(transport)),
      m_offline(m_dataDir), m_courier(eng::Node::create()) {
    // The player made on another service is not this one's.
    if (record().getString(kTokenServerKey, "") != m_server)
        forgetPlayer();
    m_courier->onEnter();
    m_courier->runAction(eng::RefPtr<eng::Action>(new EveryFrame([this](double dt) { tick(dt); })));
}

// The courier stops first, so no tick() can reach the transport once it is gone. The transport
// goes while the other members still exist, because the answer handlers it holds capture this.
FriendsServiceSocial::~FriendsServiceSocial() {
    m_courier->stopAllActions();
    m_courier->onExit();
    // Waits for the worker; answers still queued are dropped unrun.
    m_transport.reset();
}

// For answers that are known at once: the delegate hears them from a following tick() and not from
// inside its own request.
void FriendsServiceSocial::later(std::function<void()> fn) {
    m_later.push_back(std::move(fn));
}

void FriendsServiceSocial::tick(double dt) {
    // The list is taken out before it runs, because a function in it may call later() again. Such
    // an addition lands in the emptied m_later and waits for the next frame, which also keeps the
    // loop from walking a vector that grows.
    auto due = std::move(m_later);
    m_later.clear();
    for (auto& fn : due)
        fn();
    m_transport->deliver();
    m_sinceScoreCheck += dt;
    if (m_score && m_sinceScoreCheck >= kScoreCheckSeconds) {
        m_sinceScoreCheck = 0;
        // Only for a player who has joined: looking never makes one.
        uint64_t now = m_score();
        // A stored -1 becomes the largest uint64_t here, which no postable score equals, so "none"
        // always counts as different. The pending test keeps a score that is already waiting from
        // being queued again at each check.
        if (!token().empty() && now != static_cast<uint64_t>(record().getInt(kPostedScoreKey, -1)) &&
            now != static_cast<uint64_t>(record().getInt(kPendingScoreKey, -1)))
            postScore(now);
    }
    // Retries run on their own timer, so a score left by an earlier failure goes out even when the
    // current score has not changed.
    m_sinceRetry += dt;
    if (m_sinceRetry >= kRetrySeconds) {
        m_sinceRetry = 0;
        flushScore();
    }
}

// A stored value of the wrong shape counts as no token, so ensurePlayer() then joins anew instead
// of sending it.
std::string FriendsServiceSocial::token() {
    std::string t = record().getString(kTokenKey, "");
    return isToken(t) ? t : std::string();
}

// Clears what belongs to one player on one service and notes the current server, so the
// constructor does not forget again at the next start. The posted score returns to -1 because a
// new player has posted nothing. The pending score is left alone.
void FriendsServiceSocial::forgetPlayer() {
    auto& r = record();
    r.setString(kIdKey, "");
    r.setString(kTokenKey, "");
    r.setString(kCodeKey, "");
    r.setString(kTokenServerKey, m_server);
    r.setBool(kInviterNamedKey, false);
    r.setInt(kPostedScoreKey, -1);
    r.flush();
    m_session = false;
}

// Picks the text shown to the player: the fixed one for status 0, else the service's own "error"
// text if it has at most 300 bytes, else the number, as in "The friends service answered 503".
std::string FriendsServiceSocial::why(const HttpAnswer& a) {
    if (a.status == 0)
        return kUnreachable;
    if (auto doc = object(a))
        if (auto text = shortText(*doc, "error", 300))
            return *text;
    return "The friends service answered " + std::to_string(a.status);
}

// The token is read when the request is made, so a join goes out with an empty one. On 401 the
// player is forgotten before done runs, so done already sees token() empty and the session closed.
void FriendsServiceSocial::call(HttpRequest request, Answered done) {
    request.token = token();
    m_transport->send(std::move(request), [this, done = std::move(done)](HttpAnswer a) {
        // An answer with an error status still proves the service reachable; only status 0 means
        // that nothing came back.
        m_reachable = a.status != 0;
        if (a.status == 401 && !token().empty()) {
            // The service no longer knows us (a new database): start afresh next time.
            eng::log("Friends service: the player's token was refused; a new player will be made");
            forgetPlayer();
        }
        done(a);
    });
}

void FriendsServiceSocial::answerFacebook(std::function<void(SocialDelegate&)> fn) {
    // Looked up when the answer is delivered: a screen may have taken over.
    if (SocialDelegate* d = facebookDelegate())
        fn(*d);
}

// With a token, then runs at once, inside this call; otherwise it runs when the join is answered.
// Callers must cope with both, which is why flushScore() sets its flag beforehand.
void FriendsServiceSocial::ensurePlayer(std::function<void(bool, const std::string&)> then) {
    if (!token().empty()) {
        then(true, "");
        return;
    }
    // Callers that arrive during a join queue up behind the one request. Without m_joining, a
    // login and a score post close together would create two players.
    m_waitingForJoin.push_back(std::move(then));
    if (m_joining)
        return;
    m_joining = true;
    // Stays empty when the profile is missing, over 1 MiB or unreadable; fittedName() then
    // supplies the default name.
    std::string name;
    if (auto text = readFile(fs::path(m_dataDir) / OfflineSocial::kProfileFile, 1 << 20)) {
        std::string problem;
        if (auto profile = SocialProfile::parse(*text, problem)) {
            name = profile->player.firstName;
            if (!profile->player.lastName.empty())
                name += (name.empty() ? "" : " ") + profile->player.lastName;
        }
    }
    join(fittedName(name));
}

std::string FriendsServiceSocial::fittedName(const std::string& name) {
    // The service takes 1 to 40 characters of text, trimmed: the profile's
    // name cut to fit, anything but printable UTF-8 left out.
    std::string out;
    // Counts characters, not bytes: C3 A9 is one character in two bytes.
    int count = 0;
    for (size_t i = 0; i < name.size() && count < kMaxNameCharacters;) {
        auto c = static_cast<unsigned char>(name[i]);
        // Sequence length from the lead byte. A stray continuation byte such as 0x80 matches no
        // pattern and gets 0, so it is never whole.
        size_t n = c < 0x80             ? 1
                   : (c & 0xE0) == 0xC0 ? 2
                   : (c & 0xF0) == 0xE0 ? 3
                   : (c & 0xF8) == 0xF0 ? 4
                                        : 0;
        bool whole = n > 0 && i + n <= name.size();
        for (size_t k = 1; whole && k < n; ++k)
            whole = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        // C2 80 to C2 9F are control characters too, encoded in two bytes. The test of whole comes
        // before the look at name[i + 1], which might otherwise lie past the end.
        bool control =
            c < 0x20 || c == 0x7F || (c == 0xC2 && whole && static_cast<unsigned char>(name[i + 1]) < 0xA0);
        bool leadingSpace = out.empty() && c == ' ';
        if (whole && !control && !leadingSpace) {
            out.append(name, i, n);
            ++count;
        }
        // A broken sequence is skipped one byte at a time, so a good character right after it is
        // kept: in E2 41, E2 is dropped and 41 comes through as "A". A whole character is stepped
        // over in full even when it was left out.
        i += whole ? n : 1;
    }
    // Needed after the cut as well, since the last character that fits may be a space.
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out.empty() ? kDefaultName : out;
}

void FriendsServiceSocial::join(const std::string& name) {
    // The replace handler swaps invalid UTF-8 for a substitute character; the default one would
    // throw.
    std::string body = json{{"name", name}}.dump(-1, ' ', false, json::error_handler_t::replace);
    call({"POST", "/v1/players", body}, [this, name](const HttpAnswer& a) {
        if (a.status == 400 && name != kDefaultName) {
            // A name this service will not take: join all the same, under the plain one.
            eng::log("Friends service: the name was refused (%s); joining as \"%s\"", why(a).c_str(),
                     kDefaultName);
            // m_joining stays true and the waiting list is untouched, so the callers hear only the
            // second result. A refusal of the default name fails the test above and ends as a
            // failure, so this cannot loop.
            join(kDefaultName);
            return;
        }
        m_joining = false;
        bool ok = false;
        // Filled in on success too; the waiting functions read it only when ok is false.
        std::string problem = why(a);
        if (a.status == 201) {
            auto doc = object(a);
            auto id = doc ? positiveId(*doc, "id") : std::nullopt;
            auto tok = doc ? shortText(*doc, "token", 64) : std::nullopt;
            auto code = doc ? shortText(*doc, "code", 9) : std::nullopt;
            if (id && tok && isToken(*tok) && code && isCode(*code)) {
                // Written only once id, token and code have all passed their checks, so a
                // malformed answer leaves no half-made player in the record.
                auto& r = record();
                r.setString(kIdKey, std::to_string(*id));
                r.setString(kTokenKey, *tok);
                r.setString(kCodeKey, *code);
                r.setString(kTokenServerKey, m_server);
                r.flush();
                eng::log("Friends service: joined as player %lld, code %s", static_cast<long long>(*id),
                         code->c_str());
                ok = true;
                uploadOwnPhoto();
            } else {
                problem = "The friends service sent a malformed answer";
            }
        }
        // Taken out of the member first, and after m_joining is cleared: a waiting function may
        // call ensurePlayer() again, which must be able to queue and start a new join.
        auto waiting = std::move(m_waitingForJoin);
        m_waitingForJoin.clear();
        for (auto& fn : waiting)
            fn(ok, problem);
    });
}

// Called from join() once the token is stored, since call() needs it. A failure is only logged and
// does not undo the join.
void FriendsServiceSocial::uploadOwnPhoto() {
    auto text = readFile(fs::path(m_dataDir) / OfflineSocial::kProfileFile, 1 << 20);
    std::string problem;
    auto profile = text ? SocialProfile::parse(*text, problem) : std::nullopt;
    if (!profile || profile->playerPhoto.empty())
        return;
    auto bytes = readFile(fs::path(m_dataDir) / "social" / profile->playerPhoto, 256 * 1024);
    if (!bytes) {
        eng::log("Friends service: the player's photo %s is missing or larger than 256 KiB",
                 profile->playerPhoto.c_str());
        return;
    }
    call({"PUT", "/v1/me/photo", std::move(*bytes), "application/octet-stream"}, [](const HttpAnswer& a) {
        if (a.status != 204)
            eng::log("Friends service: the photo was not taken (%s)", why(a).c_str());
    });
}

// The login flag alone is not enough: the session ends as soon as the token is gone.
bool FriendsServiceSocial::isSessionActive() {
    return m_session && !token().empty();
}

void FriendsServiceSocial::login(bool) {
    ensurePlayer([this](bool ok, const std::string& problem) {
        if (!ok) {
            m_session = false;
            answerFacebook(
                [problem](SocialDelegate& d) { d.fbSessionCallback(kSessionLoginFailed, problem); });
            return;
        }
        m_session = true;
        answerFacebook([](SocialDelegate& d) { d.fbSessionCallback(kSessionLoggedIn, "Logged in"); });
        // A score that could not be sent earlier goes out now that there is a player.
        flushScore();
    });
}

void FriendsServiceSocial::fetchUserDetails(bool) {
    ensurePlayer([this](bool ok, const std::string& problem) {
        if (!ok) {
            answerFacebook([problem](SocialDelegate& d) {
                d.fbUserDetailCallback(kUserDetailsFailed, problem, nullptr);
            });
            return;
        }
        call({"GET", "/v1/me"}, [this](const HttpAnswer& a) {
            auto doc = a.status == 200 ? object(a) : std::nullopt;
            auto id = doc ? positiveId(*doc, "id") : std::nullopt;
            auto name = doc ? shortText(*doc, "name", kMaxNameBytes) : std::nullopt;
            auto code = doc ? shortText(*doc, "code", 9) : std::nullopt;
            if (!id || !name || !code || !isCode(*code)) {
                std::string problem =
                    a.status == 200 ? "The friends service sent a malformed answer" : why(a);
                answerFacebook([problem](SocialDelegate& d) {
                    d.fbUserDetailCallback(kUserDetailsFailed, problem, nullptr);
                });
                return;
            }
            record().setString(kCodeKey, *code);
            // The callback gets a pointer to the lambda's own copy, which is gone once
            // answerFacebook() returns, so a delegate that wants to keep the user must copy it.
            SocialUser user{*name, "", std::to_string(*id)};
            answerFacebook(
                [user](SocialDelegate& d) { d.fbUserDetailCallback(kUserDetailsFetched, "", &user); });
        });
    });
}

// Only the latest score is kept, overwriting one that still waits. It is flushed to the record
// before sending, so it can be sent again after a restart.
void FriendsServiceSocial::postScore(uint64_t score) {
    if (score > static_cast<uint64_t>(kMaxScore))
        return;
    record().setInt(kPendingScoreKey, static_cast<int>(score));
    record().flush();
    flushScore();
}

void FriendsServiceSocial::flushScore() {
    int pending = record().getInt(kPendingScoreKey, -1);
    if (pending < 0 || m_scoreInFlight)
        return;
    // Set before ensurePlayer(), which may wait for a join; a retry from tick() in that time would
    // otherwise send the score twice. Each way out below clears it.
    m_scoreInFlight = true;
    ensurePlayer([this, pending](bool ok, const std::string&) {
        if (!ok) {
            m_scoreInFlight = false;
            return;
        }
        call({"PUT", "/v1/me/score", json{{"score", pending}}.dump()}, [this, pending](const HttpAnswer& a) {
            m_scoreInFlight = false;
            // Kept for the next try only while the service could not be reached.
            bool retry = a.status == 0 || a.status == 429 || a.status >= 500;
            // If 500 is recorded while 300 travels and 300 is accepted, posted becomes 300,
            // pending stays 500 because it no longer equals the captured value, and the last step
            // sends 500 at once. After 0, 429 or a 5xx the score stays pending for the retry
            // timer, so a struggling service is not called in a tight loop.
            if (a.status == 204)
                record().setInt(kPostedScoreKey, pending);
            if (!retry && record().getInt(kPendingScoreKey, -1) == pending)
                record().setInt(kPendingScoreKey, -1);
            record().flush();
            if (a.status != 204)
                eng::log("Friends service: score %d not posted (%s)", pending, why(a).c_str());
            // A newer score came while this one travelled.
            if (!retry && record().getInt(kPendingScoreKey, -1) >= 0)
                flushScore();
        });
    });
}

// Only the message is sent. Failures of whatever kind share one result code, and the problem text
// tells them apart.
void FriendsServiceSocial::postOnWall(const std::string&, const std::string&, const std::string&,
                                      const std::string& message, const std::string&, const std::string&) {
    ensurePlayer([this, message](bool ok, const std::string& problem) {
        if (!ok) {
            answerFacebook(
                [problem](SocialDelegate& d) { d.fbMessageCallback(kMessageNoInternet, problem); });
            return;
        }
        call({"POST", "/v1/posts", json{{"text", message}}.dump()}, [this](const HttpAnswer& a) {
            if (a.status == 201)
                answerFacebook([](SocialDelegate& d) { d.fbMessageCallback(kMessagePosted, "Posted"); });
            else
                answerFacebook([problem = why(a)](SocialDelegate& d) {
                    d.fbMessageCallback(kMessageNoInternet, problem);
                });
        });
    });
}

void FriendsServiceSocial::sendRequest(RequestKind kind, const std::string&, const std::vector<std::string>&,
                                       const std::string&) {
    // Gifts and challenges are answered as cancelled without any request, and without making a
    // player.
    if (kind != RequestKind::Invite) {
        int code = kind == RequestKind::Gift ? kGiftRequestCancelled : kChallengeRequestCancelled;
        later([this, code] {
            answerFacebook(
                [code](SocialDelegate& d) { d.fbSendRequestCallback(code, "Not on this network", {}); });
        });
        return;
    }
    // An invitation here is the player's code given by hand; the newcomers who
    // joined with it are the recipients that earn cheats.
    ensurePlayer([this](bool ok, const std::string& problem) {
        if (!ok) {
            answerFacebook(
                [problem](SocialDelegate& d) { d.fbSendRequestCallback(kInviteRequestError, problem, {}); });
            return;
        }
        call({"GET", "/v1/me"}, [this](const HttpAnswer& a) {
            auto doc = a.status == 200 ? object(a) : std::nullopt;
            auto invited = doc ? doc->find("invited") : json::iterator{};
            if (!doc || invited == doc->end() || !invited->is_array() || invited->size() > kMaxFriends) {
                answerFacebook([problem = why(a)](SocialDelegate& d) {
                    d.fbSendRequestCallback(kInviteRequestError, problem, {});
                });
                return;
            }
            // An entry that is not a positive integer is skipped and the rest still count, unlike
            // in getHighScores(), where one bad entry fails the whole list. Nothing here drops ids
            // reported by an earlier invitation.
            std::vector<std::string> slots;
            for (const json& id : *invited)
                if (id.is_number_integer() && id.get<int64_t>() > 0)
                    slots.push_back(recordSlot(std::to_string(id.get<int64_t>())));
            std::string code = record().getString(kCodeKey, "");
            eng::Host::messageBox("Give your friends your code " + code +
                                      ":\neach one who joins with it earns you a cheat.",
                                  "Invite friends");
            if (slots.empty())
                answerFacebook([](SocialDelegate& d) {
                    d.fbSendRequestCallback(kInviteRequestCancelled, "Nobody has joined with the code yet",
                                            {});
                });
            else
                answerFacebook(
                    [slots](SocialDelegate& d) { d.fbSendRequestCallback(kInviteRequestSent, "", slots); });
        });
    });
}

void FriendsServiceSocial::openPage(const std::string& pageId, bool inApp) {
    m_offline.openPage(pageId, inApp);
}

void FriendsServiceSocial::getHighScores() {
    ensurePlayer([this](bool ok, const std::string& problem) {
        if (!ok) {
            answerFacebook([problem](SocialDelegate& d) {
                d.fbHighScoresCallback(kHighScoresFailed, problem, nullptr);
            });
            return;
        }
        call({"GET", "/v1/friends"}, [this](const HttpAnswer& a) {
            auto doc = a.status == 200 ? object(a) : std::nullopt;
            auto list = doc ? doc->find("friends") : json::iterator{};
            bool sane = doc && list != doc->end() && list->is_array() && list->size() <= kMaxFriends;
            std::vector<SocialFriend> friends;
            std::map<std::string, bool> photos;
            // The list is touched only while sane holds; without a document the iterator points at
            // nothing.
            for (size_t i = 0; sane && i < list->size(); ++i) {
                const json& entry = (*list)[i];
                auto id = entry.is_object() ? positiveId(entry, "id") : std::nullopt;
                auto name = entry.is_object() ? shortText(entry, "name", kMaxNameBytes) : std::nullopt;
                auto score = entry.is_object() ? entry.find("score") : json::const_iterator{};
                if (!id || !name || score == entry.end() || !score->is_number_integer() ||
                    score->get<int64_t>() < 0 || score->get<int64_t>() > kMaxScore) {
                    // One bad entry rejects the whole answer, so the ranking never shows part of a
                    // list. An empty list is sane and is reported as fetched.
                    sane = false;
                    break;
                }
                std::string key = std::to_string(*id);
                auto photo = entry.find("photo");
                photos[key] = photo != entry.end() && photo->is_string();
                friends.push_back({key, *name, static_cast<uint64_t>(score->get<int64_t>()), ""});
            }
            if (!sane) {
                std::string problem =
                    a.status == 200 ? "The friends service sent a malformed answer" : why(a);
                answerFacebook([problem](SocialDelegate& d) {
                    d.fbHighScoresCallback(kHighScoresFailed, problem, nullptr);
                });
                return;
            }
            // Replaced only by a sane answer, so a failed refresh keeps the earlier photo marks.
            // getProfilePicture() asks only for ids marked here, so the scores have to be fetched
            // before the photos.
            m_hasPhoto = std::move(photos);
            answerFacebook(
                [friends](SocialDelegate& d) { d.fbHighScoresCallback(kHighScoresFetched, "", &friends); });
        });
    });
}

// The id becomes part of a request path and of a file name, so digits alone are let through. A
// friend without a known photo gets an empty path, which spares a request.
void FriendsServiceSocial::getProfilePicture(const std::string& friendId, int, int, bool) {
    bool digits = !friendId.empty() && friendId.size() <= 18 &&
                  friendId.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || !m_hasPhoto[friendId]) {
        later([this] { answerFacebook([](SocialDelegate& d) { d.fbUserPhotoCallback(""); }); });
        return;
    }
    call({"GET", "/v1/players/" + friendId + "/photo"}, [this, friendId](const HttpAnswer& a) {
        std::string path;
        if (a.status == 200 && !a.body.empty()) {
            // Kept as bytes only: the ranking decodes it with the photo decoder.
            fs::path folder = fs::path(m_dataDir) / kPhotoFolder;
            // The error code overloads keep file system failures from throwing. If the folder
            // cannot be made, the stream does not open, the write fails and path stays empty.
            std::error_code ec;
            fs::create_directories(folder, ec);
            fs::path file = folder / (friendId + ".img");
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(a.body.data(), static_cast<std::streamsize>(a.body.size()));
            if (out)
                path = fs::absolute(file, ec).string();
        } else {
            eng::log("Friends service: no photo for %s (%s)", friendId.c_str(), why(a).c_str());
        }
        // The stream has closed with its block by now, so the file is fully written out before the
        // delegate opens it. An empty path says there is no photo.
        answerFacebook([path](SocialDelegate& d) { d.fbUserPhotoCallback(path); });
    });
}

bool FriendsServiceSocial::isNetworkReachable(const std::string&) {
    // What the last answer showed: asking again would wait on the network.
    return m_reachable;
}

void FriendsServiceSocial::tweet(const std::string& text, const std::string& imageFile) {
    // Handed over before each tweet, because the screen that listens may have changed since the
    // last one.
    m_offline.setTwitterDelegate(twitterDelegate());
    m_offline.tweet(text, imageFile);
}

// Empty until a join has stored a code, and also when the stored text does not have the shape of
// one.
std::string FriendsServiceSocial::friendCode() {
    std::string code = record().getString(kCodeKey, "");
    return isCode(code) ? code : std::string();
}

void FriendsServiceSocial::addFriend(const std::string& code) {
    ensurePlayer([this, code](bool ok, const std::string& problem) {
        if (!ok) {
            answerFacebook(
                [problem](SocialDelegate& d) { d.friendAddedCallback(kFriendAddFailed, problem); });
            return;
        }
        std::string body = json{{"code", code}}.dump();
        call({"POST", "/v1/friends", body}, [this, body](const HttpAnswer& a) {
            if (a.status == 200 || a.status == 201) {
                // The first friend a newcomer adds is taken as who invited them.
                if (!record().getBool(kInviterNamedKey, false)) {
                    // Set before the request goes out, so adding a second friend in the meantime
                    // does not name another inviter. forgetPlayer() clears it for the next player.
                    record().setBool(kInviterNamedKey, true);
                    call({"POST", "/v1/invites", body}, [](const HttpAnswer&) {});
                }
                // 200 means that both sides are now friends, 201 that the other one has still to
                // add this player.
                int result = a.status == 200 ? kFriendMutual : kFriendAsked;
                answerFacebook([result](SocialDelegate& d) { d.friendAddedCallback(result, ""); });
            } else {
                answerFacebook([problem = why(a)](SocialDelegate& d) {
                    d.friendAddedCallback(kFriendAddFailed, problem);
                });
            }
        });
    });
}

} // namespace social
