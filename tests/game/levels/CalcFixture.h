#pragma once
// Level 10 opened on a fresh record (or on one a test prepares first), with
// the calculation bot's eyes and hands.
#include "LevelFixture.h"
#include "support/bots/CalcBot.h"

namespace calc {

class CalcTest : public levels::LevelFixture<test::CalcBot, 10> {
  protected:
    // The first box comes into sight, answering nothing.
    bool waitForReadableBox(double maxSeconds = 15) {
        return game.runUntil([&] { return !bot.readableBoxes().empty(); }, maxSeconds);
    }
};

} // namespace calc
