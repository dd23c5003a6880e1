/*
 * Turns one friends-service request into one answer. handle counts the request against the
 * sender's address, then route picks a handler: creating a player needs no token, while the rest
 * needs a bearer token that is checked for shape, hashed and counted before the store is asked.
 * Handlers read their bodies through the helpers at the top, which fill in a refusal whenever they
 * return nothing, and leave lasting data to the store. A std::exception thrown on the way ends as
 * a 503 in handle.
 */
#include "FriendsApi.h"

#include <charconv>
#include <ctime>
#include <optional>

#include <nlohmann/json.hpp>

#include "PhotoCheck.h"
#include "Secrets.h"

namespace friends {

namespace {
using json = nlohmann::json;

// dump() throws on strings that are not valid UTF-8, so text from a client has to pass textLength
// before it is stored and later sent back.
ApiResponse ok(int status, const json& body) {
    return {status, body.dump(), "application/json"};
}

// Strict UTF-8 (no overlong forms, surrogates or code points past U+10FFFF)
// without control characters; the length in code points, or -1.
int textLength(const std::string& s) {
    int count = 0;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t n;
        if (c < 0x80) {
            cp = c;
            n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            n = 4;
        } else {
            return -1;
        }
        // A sequence cut off by the end of the string is refused here, before the loop below would
        // read past it.
        if (i + n > s.size())
            return -1;
        for (size_t k = 1; k < n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                return -1;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Least code point for each sequence length, indexed by n. The bytes C0 80 decode to 0,
        // below 0x80 for n = 2, and are refused as overlong; C3 A9 decodes to 0xE9 and counts as
        // one character.
        static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return -1;
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
            return -1;
        i += n;
        ++count;
    }
    return count;
}

// Sets width only on a match, in bytes: 1, 2 or 3. The position must not exceed s.size(), or
// compare throws; a space cut short by the end of the string simply does not match.
bool isSpaceAt(const std::string& s, size_t at, size_t& width) {
    // ASCII space and tab aside, the no-break and ideographic spaces people paste.
    static const std::string kSpaces[] = {" ", "\t", "\xC2\xA0", "\xE3\x80\x80"};
    for (const std::string& sp : kSpaces)
        if (s.compare(at, sp.size(), sp) == 0) {
            width = sp.size();
            return true;
        }
    return false;
}

std::string trimmed(const std::string& s) {
    size_t begin = 0, width = 0;
    while (begin < s.size() && isSpaceAt(s, begin, width))
        begin += width;
    size_t end = s.size();
    // Spaces differ in byte length, so each round tries the last 1, 2 and 3 bytes and takes a
    // width only if a space of exactly that width starts there. For "Ada" followed by C2 A0, width
    // 1 fails on A0, width 2 matches, and end drops from 5 to 3. The bound on begin keeps an
    // all-space string from being trimmed past its start.
    for (bool again = true; again && end > begin;) {
        again = false;
        for (size_t w : {size_t{1}, size_t{2}, size_t{3}})
            if (end >= begin + w && isSpaceAt(s, end - w, width) && width == w) {
                end -= w;
                again = true;
                break;
            }
    }
    return s.substr(begin, end - begin);
}

// The JSON object a request carries, or the answer refusing it.
std::optional<json> jsonBody(const std::string& body, ApiResponse& refusal) {
    if (body.size() > ApiLimits::kMaxJsonBody) {
        refusal = apiError(413, "the request body is too large");
        return std::nullopt;
    }
    // With exceptions turned off, malformed text yields a discarded value, so it is answered with
    // a 400 here and not with the 503 that handle gives for exceptions.
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        refusal = apiError(400, "the request body must be a JSON object");
        return std::nullopt;
    }
    return doc;
}

// A string field of 1..maxLength characters once trimmed.
std::optional<std::string> textField(const json& doc, const char* key, int maxLength, ApiResponse& refusal) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_string()) {
        refusal = apiError(400, std::string("\"") + key + "\" must be a string");
        return std::nullopt;
    }
    // Trimming comes first, so outer spaces do not use up the limit and a text of spaces alone has
    // length 0. Invalid UTF-8 or an inner control character gives -1, which the same lower bound
    // refuses.
    std::string text = trimmed(it->get<std::string>());
    int length = textLength(text);
    if (length < 1 || length > maxLength) {
        refusal = apiError(400, std::string("\"") + key + "\" must be 1 to " + std::to_string(maxLength) +
                                    " characters of text");
        return std::nullopt;
    }
    return text;
}

// Eye, star and lightning counts of 0..20 each, packed a byte apiece.
bool isAwardScore(int64_t score) {
    // Bits above the third byte must be ruled out first, since the loop looks at three bytes only.
    // 66051 is 0x010203, giving counts 1, 2 and 3, and passes; 21 fails in the lowest byte.
    if (score < 0 || score > 0xFFFFFF)
        return false;
    for (int shift : {0, 8, 16})
        if (((score >> shift) & 0xFF) > 20)
            return false;
    return true;
}

// Must stay in step with the photo path that route takes apart.
std::string photoLink(const Player& p) {
    return "/v1/players/" + std::to_string(p.id) + "/photo";
}

// A JSON string of UTF-8 text: quotes, backslashes and control characters escaped.
void appendJsonString(std::string& out, const std::string& text) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    // The unsigned type matters: as negative chars, UTF-8 bytes from 0x80 up would fall into the
    // control character branch and index hex out of range. They are copied unchanged instead.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

constexpr const char* kBearer = "Bearer ";
constexpr size_t kTokenLength = 64;
} // namespace

ApiResponse apiError(int status, const std::string& text) {
    return ok(status, json{{"error", text}});
}

// Lives for one handle call and refers to the caller's request. player stays empty until route has
// resolved the token, so createPlayer and listFriends, which run before that, cannot use it; the
// other handlers dereference it unchecked.
struct FriendsApi::Call {
    const ApiRequest& request;
    std::optional<Player> player;
};

FriendsApi::FriendsApi(FriendsStore& store, ApiLimits limits)
    : clock([] { return static_cast<int64_t>(std::time(nullptr)); }), m_store(store), m_limits(limits),
      m_byToken(limits.perToken, limits.perTokenBurst),
      m_byAddress(limits.perAddress, limits.perAddressBurst),
      m_joins(limits.joinsPerAddress, limits.joinsBurst) {}

ApiResponse FriendsApi::handle(const ApiRequest& request) {
    // Counted before the path or token is looked at, so refused and malformed requests use up the
    // address's allowance too.
    if (!m_byAddress.allow(request.peer))
        return apiError(429, "too many requests from this address");
    Call call{request, std::nullopt};
    try {
        return route(call);
    } catch (const std::exception&) {
        // The database said no (gone, full, locked too long): nothing was changed.
        return apiError(503, "the service cannot reach its storage; try again later");
    }
}

ApiResponse FriendsApi::route(Call& call) {
    const std::string& method = call.request.method;
    const std::string& path = call.request.path;
    if (method == "POST" && path == "/v1/players")
        return createPlayer(call);

    // Everything else is the signed-in player's.
    const std::string& auth = call.request.authorization;
    // rfind from position 0 tests for a prefix; the match is case-sensitive and expects exactly
    // one space.
    if (auth.rfind(kBearer, 0) != 0)
        return apiError(401, "an \"Authorization: Bearer TOKEN\" header is needed");
    std::string token = auth.substr(std::char_traits<char>::length(kBearer));
    bool wellFormed = token.size() == kTokenLength;
    for (char ch : token)
        wellFormed &= (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f');
    if (!wellFormed)
        return apiError(401, "the token is not valid");
    // From here on the token is known by its hash alone, which is both the limiter's key and what
    // the store looks up. The limit comes first, so a refused request costs no query.
    std::string hash = tokenHash(token);
    if (!m_byToken.allow(hash))
        return apiError(429, "too many requests for this player");
    // The busiest request finds its player in the same query as the friends.
    if (path == "/v1/friends" && method == "GET")
        return listFriends(hash);
    call.player = m_store.playerByToken(hash);
    if (!call.player)
        return apiError(401, "the token is not valid");

    if (path == "/v1/me" && method == "GET")
        return me(call);
    if (path == "/v1/me/score" && method == "PUT")
        return putScore(call);
    if (path == "/v1/me/photo" && method == "PUT")
        return putPhoto(call);
    if (path == "/v1/friends" && method == "POST")
        return addFriend(call);
    if (path == "/v1/posts" && method == "POST")
        return addPost(call);
    if (path == "/v1/feed" && method == "GET")
        return feed(call);
    if (path == "/v1/invites" && method == "POST")
        return invite(call);
    constexpr std::string_view kPlayers = "/v1/players/", kPhoto = "/photo";
    // The length test keeps prefix and suffix from sharing a slash: "/v1/players/photo" has 17
    // characters, fewer than 12 + 6, yet both starts_with and ends_with would accept it and the
    // digit count would wrap below zero.
    if (method == "GET" && path.size() > kPlayers.size() + kPhoto.size() && path.starts_with(kPlayers) &&
        path.ends_with(kPhoto)) {
        std::string_view digits(path.data() + kPlayers.size(), path.size() - kPlayers.size() - kPhoto.size());
        int64_t id = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
        // The whole piece must be one positive number: "12a" stops before the end, "-5" is not
        // above zero and an overflowing value sets ec. Each ends in the 404 below.
        if (ec == std::errc() && end == digits.data() + digits.size() && id > 0)
            return getPhoto(call, id);
    }
    return apiError(404, "no such resource");
}

ApiResponse FriendsApi::createPlayer(Call& call) {
    ApiResponse refusal;
    auto doc = jsonBody(call.request.body, refusal);
    if (!doc)
        return refusal;
    auto name = textField(*doc, "name", ApiLimits::kMaxNameLength, refusal);
    if (!name)
        return refusal;
    // Counted only for a request that would make a player.
    if (!m_joins.allow(call.request.peer))
        return apiError(429, "too many new players from this address");
    // The plain token leaves the service in this answer only; the store is given its hash, so a
    // client that loses the token cannot be sent it again.
    std::string token = newToken();
    Player p = m_store.createPlayer(*name, tokenHash(token), clock());
    return ok(201, json{{"id", p.id}, {"token", token}, {"code", p.code}});
}

ApiResponse FriendsApi::me(Call& call) {
    const Player& p = *call.player;
    // The newcomers who came with this player's code, for the game's invitation reward.
    json invited = json::array();
    for (int64_t id : m_store.invitedBy(p.id))
        invited.push_back(id);
    return ok(
        200,
        json{{"id", p.id}, {"name", p.name}, {"code", p.code}, {"score", p.score}, {"invited", invited}});
}

ApiResponse FriendsApi::putScore(Call& call) {
    ApiResponse refusal;
    auto doc = jsonBody(call.request.body, refusal);
    if (!doc)
        return refusal;
    auto it = doc->find("score");
    // The order counts: the iterator is tested before use and the type before conversion. A
    // fraction such as 1.0 is refused, as it is not stored as an integer.
    if (it == doc->end() || !it->is_number_integer() || !isAwardScore(it->get<int64_t>()))
        return apiError(400, "\"score\" must be eye x 65536 + star x 256 + lightning, each 0 to 20");
    m_store.setScore(call.player->id, it->get<int64_t>());
    return {204, "", ""};
}

namespace {
// The other player a {"code": ...} body names, or the refusal.
std::optional<Player> namedPlayer(FriendsStore& store, const std::string& body, const Player& self,
                                  ApiResponse& refusal) {
    auto doc = jsonBody(body, refusal);
    if (!doc)
        return std::nullopt;
    auto it = doc->find("code");
    std::optional<std::string> code;
    if (it != doc->end() && it->is_string())
        code = normalFriendCode(it->get<std::string>());
    // A missing field, a value that is no string and a malformed code share this refusal; a
    // well-formed code nobody has gets the 404 below.
    if (!code) {
        refusal = apiError(400, "\"code\" must be a friend code such as K7QF-2M9X");
        return std::nullopt;
    }
    auto other = store.playerByCode(*code);
    if (!other) {
        refusal = apiError(404, "no player has that code");
        return std::nullopt;
    }
    if (other->id == self.id) {
        refusal = apiError(400, "that is your own code");
        return std::nullopt;
    }
    return other;
}
} // namespace

ApiResponse FriendsApi::addFriend(Call& call) {
    ApiResponse refusal;
    auto other = namedPlayer(m_store, call.request.body, *call.player, refusal);
    if (!other)
        return refusal;
    bool mutual = m_store.addFriend(call.player->id, other->id, clock());
    // Until they add back, nothing of theirs is shown: not even the name.
    return ok(mutual ? 200 : 201, json{{"mutual", mutual}});
}

ApiResponse FriendsApi::listFriends(const std::string& tokenHash) {
    // The busiest answer, written straight out: the same JSON as the library
    // would make, without building a document of a hundred objects first.
    std::vector<Player> players = m_store.friendsByToken(tokenHash);
    // An empty list is read as an unknown token, since this route skips playerByToken.
    // friendsByToken therefore has to return at least one entry for a valid player, even one
    // without friends.
    if (players.empty())
        return apiError(401, "the token is not valid");
    std::string out;
    // A size estimate only: 100 players reserve 9664 bytes, and longer names just make the string
    // grow.
    out.reserve(64 + players.size() * 96);
    out += "{\"friends\":[";
    for (size_t i = 0; i < players.size(); ++i) {
        const Player& p = players[i];
        // Keys go out in alphabetical order, as nlohmann::json sorts them, to keep the answer
        // equal to the library's.
        out += i ? ",{\"id\":" : "{\"id\":";
        out += std::to_string(p.id);
        out += ",\"name\":";
        appendJsonString(out, p.name);
        out += ",\"photo\":";
        out += p.photoVersion > 0 ? "\"" + photoLink(p) + "\"" : "null";
        out += ",\"score\":";
        out += std::to_string(p.score);
        out += '}';
    }
    out += "]}";
    return {200, std::move(out), "application/json"};
}

ApiResponse FriendsApi::putPhoto(Call& call) {
    if (call.request.body.size() > ApiLimits::kMaxPhotoBody)
        return apiError(413, "a photo may be 256 KiB at most");
    std::string why;
    // What gets stored is the re-encoded picture, not the uploaded bytes, which is why getPhoto
    // can answer image/png even for a JPEG upload.
    auto png = recodePhoto(call.request.body, why);
    if (!png)
        return apiError(400, "the photo is not a PNG or JPEG picture (" + why + ")");
    m_store.setPhoto(call.player->id, *png);
    return {204, "", ""};
}

ApiResponse FriendsApi::getPhoto(Call& call, int64_t id) {
    // Permission is settled before the photo is looked up, so a stranger gets the same 403 whether
    // or not one exists. Players see their own without a friendship query.
    if (id != call.player->id && !m_store.areFriends(call.player->id, id))
        return apiError(403, "only friends see each other's photos");
    auto png = m_store.photo(id);
    if (!png)
        return apiError(404, "no photo");
    return {200, std::move(*png), "image/png"};
}

ApiResponse FriendsApi::addPost(Call& call) {
    ApiResponse refusal;
    auto doc = jsonBody(call.request.body, refusal);
    if (!doc)
        return refusal;
    auto text = textField(*doc, "text", ApiLimits::kMaxPostLength, refusal);
    if (!text)
        return refusal;
    m_store.addPost(call.player->id, *text, clock());
    return ok(201, json::object());
}

ApiResponse FriendsApi::feed(Call& call) {
    json posts = json::array();
    for (const Post& p : m_store.feed(call.player->id, ApiLimits::kFeedLength))
        posts.push_back(
            {{"id", p.id}, {"player", p.player}, {"name", p.name}, {"text", p.text}, {"time", p.time}});
    return ok(200, json{{"posts", posts}});
}

ApiResponse FriendsApi::invite(Call& call) {
    ApiResponse refusal;
    auto inviter = namedPlayer(m_store, call.request.body, *call.player, refusal);
    if (!inviter)
        return refusal;
    // The caller is the newcomer and the code names the inviter. Outcomes without a reward are
    // still 200, with a reason. InviterFull leaves the switch for the last return, where a newly
    // added result without its own case would end up too.
    switch (m_store.redeemInvite(call.player->id, inviter->id)) {
    case FriendsStore::InviteResult::Rewarded:
        return ok(201, json{{"rewarded", true}});
    case FriendsStore::InviteResult::AlreadyInvited:
        return ok(200, json{{"rewarded", false}, {"reason", "you have named who invited you already"}});
    case FriendsStore::InviteResult::NotNewcomer:
        return ok(200, json{{"rewarded", false}, {"reason", "you joined before that player"}});
    case FriendsStore::InviteResult::InviterFull:
        break;
    }
    return ok(200, json{{"rewarded", false}, {"reason", "that player has had every invitation reward"}});
}

} // namespace friends
