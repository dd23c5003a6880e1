#pragma once
// Level 8 opened on a fresh record, with the bot's eyes.
#include <algorithm>
#include <vector>

#include "LevelFixture.h"
#include "Levels/ChoiseColorLevel.h"
#include "engine/ColorLayer.h"
#include "support/bots/ChoiseColorBot.h"
#include "support/bots/FrameMoves.h"

namespace choisecolor {

class ChoiseColorTest : public levels::LevelFixture<test::ChoiseColorBot, 8> {
  protected:
    // The red flash over the whole screen.
    eng::Node* flash() const {
        return game.find(
            [](eng::Node* n) { return dynamic_cast<eng::ColorLayer*>(n) && !test::inLevelFrame(n); });
    }

    // The shown boxes from left to right.
    std::vector<eng::Node*> boxesLeftToRight() const {
        std::vector<eng::Node*> out = bot.boxes();
        std::sort(out.begin(), out.end(), [](eng::Node* a, eng::Node* b) {
            return test::GameDriver::screenCentre(a).x < test::GameDriver::screenCentre(b).x;
        });
        return out;
    }
};

} // namespace choisecolor
