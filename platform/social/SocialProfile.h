#pragma once
// The offline social network's view of the player, read from a JSON file:
//
//   {
//     "player":   { "firstName": "Robin", "lastName": "Vale", "id": "100000000000001",
//                   "score": 0, "photo": "photos/robin.png" },
//     "friends":  [ { "id": "100000000000002", "name": "Ada Moss", "score": 66051,
//                     "photo": "photos/ada.png" } ],
//     "invitees": [ "100000000000004", "100000000000005" ]
//   }
//
// "score" (packed award counts) and "photo" (relative to the social folder)
// are optional; "friends" are those who play and appear in the high scores;
// "invitees" are whom an invitation reaches. Identifiers are strings (plain
// numbers are accepted too).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "social/SocialFriend.h"
#include "social/SocialUser.h"

namespace social {

class SocialProfile {
  public:
    struct Person {
        SocialFriend record; // photoPath left empty
        std::string photoFile;
    };

    SocialUser player;
    uint64_t playerScore = 0;
    std::string playerPhoto;
    std::vector<Person> friends;
    std::vector<std::string> invitees;

    // Nothing when the text is not a usable profile; `why` then says what is wrong.
    static std::optional<SocialProfile> parse(const std::string& text, std::string& why);

    // The high-score list: the player first, then the friends in file order.
    std::vector<SocialFriend> highScores() const;
    // The photo file of the player or a friend, empty when unknown.
    std::string photoFileOf(const std::string& id) const;
    // Where a photo file named by the profile is: relative to the social
    // folder, and inside it once ".." and symbolic links are resolved (the
    // profile is anyone's to write). Empty, with `why`, for anything else.
    static std::string photoPathIn(const std::string& socialDir, const std::string& file, std::string& why);
};

} // namespace social
