#pragma once
// Level 20 opened on a fresh record (or at a saved round), with the bot's
// eyes and the marks a test looks for.
#include <string>
#include <vector>

#include "General/TouchableSprite.h"
#include "LevelFixture.h"
#include "engine/Sprite.h"
#include "support/bots/DisappearedBot.h"

namespace disappeared {

class DisappearedTest : public levels::LevelFixture<test::DisappearedBot, 20> {
  protected:
    // The grey box with a cross that marks a wrong tap, while it shows.
    eng::Node* wrongMark() const {
        return game.find([](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            return s && !dynamic_cast<TouchableSprite*>(n) && s->frame() &&
                   s->frame()->name == "whitebox_114x114_s.png" && test::GameDriver::isShown(s);
        });
    }
    // The grid image lying under the boxes.
    std::string gridImage() const {
        for (TouchableSprite* t : game.findAllOfType<TouchableSprite>())
            if (t->getNormalTextureName().find("_background.png") != std::string::npos)
                return t->getNormalTextureName();
        return {};
    }
    // Plays on to the moment the answer opens, remembering the pattern.
    bool reachAnswer() { return bot.watchPattern() && bot.waitForReturn() && bot.findGap(); }
};

} // namespace disappeared
