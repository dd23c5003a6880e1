#pragma once
// Level 5 opened on a fresh record (or on one a test prepares first), with
// the box bot's eyes and hands.
#include "LevelFixture.h"
#include "support/bots/BoxRunBot.h"

namespace boxrun {

class BoxRunTest : public levels::LevelFixture<test::BoxRunBot, 5> {
  protected:
    eng::Rect platformRect() const { return test::GameDriver::screenRect(bot.platform()); }
    eng::Rect boxRect() const { return test::GameDriver::screenRect(bot.box()); }
};

} // namespace boxrun
