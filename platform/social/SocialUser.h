#pragma once
// The signed-in player as the social network knows them.
#include <string>

namespace social {

struct SocialUser {
    std::string firstName;
    std::string lastName;
    std::string id; // profile identifier
};

} // namespace social
