#pragma once
// Tokens and friend codes. A token is 256 random bits, handed to the player
// once; the service keeps only its SHA-256.
#include <optional>
#include <string>

namespace friends {

// 64 hex digits of fresh randomness from the kernel.
std::string newToken();
// Hex SHA-256 of the token, as stored.
std::string tokenHash(const std::string& token);
// "K7QF-2M9X": eight characters of an alphabet without look-alikes.
std::string newFriendCode();
// What a player typed, in the stored form: case and dashes forgiven, O read
// as 0 and I or L as 1. Nothing when it cannot be a code.
std::optional<std::string> normalFriendCode(const std::string& typed);

} // namespace friends
