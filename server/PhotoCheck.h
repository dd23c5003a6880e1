#pragma once
// A player's photo as friends will get it: whatever was uploaded is decoded
// by the libraries made for hostile files, cut down to at most kMaxSide on a
// side and written out as a fresh PNG, so no uploaded byte reaches a friend.
#include <optional>
#include <string>

namespace friends {

constexpr int kMaxPhotoSide = 256;

// Nothing, with `why`, when the bytes are not a PNG or JPEG picture.
std::optional<std::string> recodePhoto(const std::string& upload, std::string& why);

} // namespace friends
