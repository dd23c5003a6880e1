#pragma once
// What a bot's eyes pick out of the screen: the sprites showing a picture
// (shown with every ancestor, drawn with some opacity), in drawing order or
// bottom to top.
//
//   for (eng::Sprite* bar : test::shownPictures(game, {"whitebox_82x82_s.png"}))
//       ...
#include <functional>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "support/GameDriver.h"

namespace test {

// Shown sprites whose picture is one of `pictures`, and for which `also` holds.
std::vector<eng::Sprite*> shownPictures(const GameDriver& game, const std::vector<std::string>& pictures,
                                        const std::function<bool(const eng::Sprite*)>& also = {});
// The first of them, or null.
eng::Sprite* shownPicture(const GameDriver& game, const std::string& picture,
                          const std::function<bool(const eng::Sprite*)>& also = {});
// Sorted by their centre's height on screen, lowest first.
std::vector<eng::Sprite*> bottomToTop(std::vector<eng::Sprite*> sprites);

} // namespace test
