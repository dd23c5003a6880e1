#pragma once
// Level 13 opened on a fresh record (or on one a test prepares first), with
// the distance bot's eyes and hands.
#include "LevelFixture.h"
#include "Levels/DistanceLevel.h"
#include "support/bots/DistanceBot.h"

namespace distance {

class DistanceTest : public levels::LevelFixture<test::DistanceBot, 13> {
  protected:
    float lineTop() const { return test::GameDriver::screenRect(bot.line()).maxY(); }
};

} // namespace distance
