#pragma once
// Everything the friends service keeps, on any SqlDatabase: players (a
// token hash, never the token), one-way friend requests (two of them make a
// friendship), photos, posts and invitations. The schema is brought up to
// date by numbered migrations when the store opens. Safe to use from many
// threads: each call takes a connection of its own from a small pool.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SqlDatabase.h"

namespace friends {

struct Player {
    int64_t id = 0;
    std::string name;
    std::string code;
    int64_t score = 0;
    int photoVersion = 0;
};

struct Post {
    int64_t id = 0;
    int64_t player = 0;
    std::string name;
    std::string text;
    int64_t time = 0;
};

class FriendsStore {
  public:
    static constexpr int kMaxInvitesRewarded = 3;

    // Applies the migrations not yet applied; throws SqlError.
    explicit FriendsStore(std::unique_ptr<SqlDatabase> db);
    ~FriendsStore();

    SqlDatabase::Dialect dialect() const { return m_db->dialect(); }
    int schemaVersion();
    static int latestSchemaVersion();

    // A new player with a fresh friend code; the token hash must be new.
    Player createPlayer(const std::string& name, const std::string& tokenHash, int64_t now);
    std::optional<Player> playerByToken(const std::string& tokenHash);
    std::optional<Player> playerByCode(const std::string& code);
    void setScore(int64_t player, int64_t score);

    // Returns true once the other side has asked too.
    bool addFriend(int64_t player, int64_t other, int64_t now);
    bool areFriends(int64_t a, int64_t b);
    // The player the token hash names and their mutual friends, by id;
    // empty for a hash nobody has.
    std::vector<Player> friendsByToken(const std::string& tokenHash);

    void setPhoto(int64_t player, const std::string& png);
    std::optional<std::string> photo(int64_t player);

    void addPost(int64_t player, const std::string& text, int64_t now);
    // The player's and mutual friends' posts, newest first.
    std::vector<Post> feed(int64_t player, int limit);

    enum class InviteResult { Rewarded, AlreadyInvited, InviterFull, NotNewcomer };
    // A newcomer names who brought them: once per newcomer, only a player who
    // joined before them, and an inviter is rewarded for kMaxInvitesRewarded
    // newcomers at most.
    InviteResult redeemInvite(int64_t newcomer, int64_t inviter);
    // The newcomers that rewarded this player, oldest first.
    std::vector<int64_t> invitedBy(int64_t inviter);

  private:
    class Lease;
    template <typename Fn> auto withConnection(Fn&& fn);
    void migrate();

    std::unique_ptr<SqlDatabase> m_db;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<SqlConnection>> m_idle;
};

} // namespace friends
