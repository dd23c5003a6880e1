/*
 * Turns the text of a profile into a SocialProfile and answers questions about it: the score list,
 * a person's photo name and where that photo lies on disk. Parsing is all or nothing: the first
 * bad field ends it and is named in the caller's "why" string, so no half-filled profile gets out.
 * Photo names are taken as plain text while parsing; photoPathIn has to check them before a file
 * is opened.
 */
#include "social/SocialProfile.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

namespace social {

namespace {
using json = nlohmann::json;

// Packed award scores fit three bytes.
constexpr uint64_t kMaxScore = 16777215;

// Each check returns true when parsing may go on. On false it has already written the reason,
// which lets callers chain checks with || and stop at the first failure.
struct Reader {
    std::string& why;

    bool fail(const std::string& what) {
        why = what;
        return false;
    }
    // An optional key that is absent leaves "out" untouched and passes, but one that is present
    // with the wrong type still fails.
    bool text(const json& obj, const char* key, const std::string& where, std::string& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end())
            return required ? fail(where + "." + key + " is missing") : true;
        if (!it->is_string())
            return fail(where + "." + key + " must be a string");
        out = it->get<std::string>();
        return true;
    }
    // Whole numbers are accepted as well and kept as text, so 42 and "42" name the same person.
    // Negative and fractional numbers are refused.
    bool id(const json& value, const std::string& where, std::string& out) {
        if (value.is_string())
            out = value.get<std::string>();
        else if (value.is_number_unsigned())
            out = std::to_string(value.get<uint64_t>());
        else
            return fail(where + " must be a string");
        if (out.empty())
            return fail(where + " is empty");
        return true;
    }
    // A missing score keeps the value already in "out". The limit is 255 in each of the three
    // packed counts; 1 eye, 2 stars and 3 lightning, for example, make 65536 + 512 + 3 = 66051.
    bool score(const json& obj, const std::string& where, uint64_t& out) {
        auto it = obj.find("score");
        if (it == obj.end())
            return true;
        if (!it->is_number_unsigned() || it->get<uint64_t>() > kMaxScore)
            return fail(where + ".score must be a whole number from 0 to 16777215");
        out = it->get<uint64_t>();
        return true;
    }
};
} // namespace

std::optional<SocialProfile> SocialProfile::parse(const std::string& text, std::string& why) {
    // With exceptions off, bad JSON comes back as a discarded value, which has to be tested before
    // anything else.
    json doc = json::parse(text, nullptr, false);
    Reader r{why};
    if (doc.is_discarded()) {
        r.fail("not valid JSON");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        r.fail("the top level must be an object");
        return std::nullopt;
    }
    SocialProfile p;
    auto player = doc.find("player");
    if (player == doc.end() || !player->is_object()) {
        r.fail("\"player\" must be an object");
        return std::nullopt;
    }
    auto playerId = player->find("id");
    if (playerId == player->end()) {
        r.fail("player.id is missing");
        return std::nullopt;
    }
    if (!r.text(*player, "firstName", "player", p.player.firstName, true) ||
        !r.text(*player, "lastName", "player", p.player.lastName, true) ||
        !r.id(*playerId, "player.id", p.player.id) || !r.score(*player, "player", p.playerScore) ||
        !r.text(*player, "photo", "player", p.playerPhoto, false))
        return std::nullopt;

    if (auto friends = doc.find("friends"); friends != doc.end()) {
        if (!friends->is_array()) {
            r.fail("\"friends\" must be a list");
            return std::nullopt;
        }
        for (size_t i = 0; i < friends->size(); ++i) {
            const json& f = (*friends)[i];
            std::string where = "friends[" + std::to_string(i) + "]";
            if (!f.is_object()) {
                r.fail(where + " must be an object");
                return std::nullopt;
            }
            Person person;
            auto fid = f.find("id");
            if (fid == f.end()) {
                r.fail(where + ".id is missing");
                return std::nullopt;
            }
            if (!r.id(*fid, where + ".id", person.record.id) ||
                !r.text(f, "name", where, person.record.name, true) ||
                !r.score(f, where, person.record.score) ||
                !r.text(f, "photo", where, person.photoFile, false))
                return std::nullopt;
            p.friends.push_back(std::move(person));
        }
    }

    if (auto invitees = doc.find("invitees"); invitees != doc.end()) {
        if (!invitees->is_array()) {
            r.fail("\"invitees\" must be a list");
            return std::nullopt;
        }
        for (size_t i = 0; i < invitees->size(); ++i) {
            std::string id;
            if (!r.id((*invitees)[i], "invitees[" + std::to_string(i) + "]", id))
                return std::nullopt;
            p.invitees.push_back(std::move(id));
        }
    }
    return p;
}

// The player comes first and friends follow in file order; nothing is sorted by score.
std::vector<SocialFriend> SocialProfile::highScores() const {
    std::vector<SocialFriend> list;
    list.push_back({player.id, player.firstName + " " + player.lastName, playerScore, {}});
    for (auto& f : friends)
        list.push_back(f.record);
    return list;
}

// The player is matched before the friends, and of friends sharing an identifier the first wins.
// Empty means an unknown person or one without a photo.
std::string SocialProfile::photoFileOf(const std::string& id) const {
    if (id == player.id)
        return playerPhoto;
    for (auto& f : friends)
        if (f.record.id == id)
            return f.photoFile;
    return {};
}

std::string SocialProfile::photoPathIn(const std::string& socialDir, const std::string& file,
                                       std::string& why) {
    namespace fs = std::filesystem;
    const fs::path named(file);
    // Joining an absolute name to the folder would replace the folder altogether, and system calls
    // would cut the name at a NUL, opening another file than the one checked.
    if (file.empty() || file.find('\0') != std::string::npos || named.has_root_path()) {
        why = "is not a path inside the social folder";
        return {};
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::absolute(socialDir, ec), ec);
    // Resolves ".." and symbolic links first, so the comparison sees where the name really leads.
    const fs::path full = ec ? fs::path() : fs::weakly_canonical(root / named, ec);
    // Compares whole path components, not characters. With root /d/social, "../social2/x.png"
    // becomes /d/social2/x.png, which differs at "social2" and is refused although the text begins
    // alike. If "full" ends together with the root, the name meant the folder itself, which is
    // refused too.
    auto [r, f] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    if (ec || r != root.end() || f == full.end()) {
        why = "leads outside the social folder";
        return {};
    }
    return full.string();
}

} // namespace social
