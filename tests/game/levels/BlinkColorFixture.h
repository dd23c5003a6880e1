#pragma once
// Level 12 opened on a fresh record (or on one a test prepares first), with
// the flash-counting bot's eyes and hands.
#include "General/TouchableSprite.h"
#include "LevelFixture.h"
#include "engine/Sprite.h"
#include "support/bots/BlinkColorBot.h"

namespace blinkcolor {

class BlinkColorTest : public levels::LevelFixture<test::BlinkColorBot, 12> {
  protected:
    // The frame around the square between flashes.
    eng::Node* frame() const {
        return game.find([](eng::Node* n) {
            auto* s = dynamic_cast<eng::Sprite*>(n);
            return s && s->frame() && s->frame()->name == "framebox_322x322.png";
        });
    }
};

} // namespace blinkcolor
