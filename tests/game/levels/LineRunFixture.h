#pragma once
// Level 15 opened on a fresh record (or on one a test prepares first), with
// the line bot's eyes and hands.
#include "LevelFixture.h"
#include "Levels/LineRunLevel.h"
#include "support/bots/LineRunBot.h"

namespace linerun {

using Bar = test::LineRunBot::Bar;

class LineRunTest : public levels::LevelFixture<test::LineRunBot, 15> {
  protected:
    float bandMiddle(Bar b) const { return (bot.bandNear(b) + bot.bandFar(b)) / 2; }
    float bandHalf(Bar b) const { return (bot.bandFar(b) - bot.bandNear(b)) / 2; }
    // A press a finger makes on a button, `offset` from its centre.
    void pressButton(Bar b, eng::Vec2 offset = {}) {
        game.tap(test::GameDriver::screenCentre(bot.button(b)) + offset);
    }
};

} // namespace linerun
