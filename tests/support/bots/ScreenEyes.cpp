/*
 * Filters the scene's nodes down to visible sprites with wanted pictures; shownPicture takes the
 * first hit of the same search, so both follow one rule and one order.
 */
#include "support/bots/ScreenEyes.h"

#include <algorithm>

namespace test {

std::vector<eng::Sprite*> shownPictures(const GameDriver& game, const std::vector<std::string>& pictures,
                                        const std::function<bool(const eng::Sprite*)>& also) {
    std::vector<eng::Sprite*> out;
    for (eng::Node* n : game.findAll([&](eng::Node* n) {
             auto* s = dynamic_cast<eng::Sprite*>(n);
             // The frame is tested before its name is read, and an empty `also` accepts every
             // match.
             return s && s->frame() && GameDriver::isShown(s) &&
                    std::find(pictures.begin(), pictures.end(), s->frame()->name) != pictures.end() &&
                    (!also || also(s));
         }))
        out.push_back(static_cast<eng::Sprite*>(n));
    return out;
}

eng::Sprite* shownPicture(const GameDriver& game, const std::string& picture,
                          const std::function<bool(const eng::Sprite*)>& also) {
    const std::vector<eng::Sprite*> all = shownPictures(game, {picture}, also);
    return all.empty() ? nullptr : all.front();
}

std::vector<eng::Sprite*> bottomToTop(std::vector<eng::Sprite*> sprites) {
    // The stable sort leaves sprites of equal height in the order they came in.
    std::stable_sort(sprites.begin(), sprites.end(), [](const eng::Sprite* a, const eng::Sprite* b) {
        return GameDriver::screenCentre(a).y < GameDriver::screenCentre(b).y;
    });
    return sprites;
}

} // namespace test
