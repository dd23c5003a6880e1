#pragma once
// Level 7 opened on a fresh record (or on one a test prepares first), with
// the square-following bot's eyes and hands.
#include "General/TouchableSprite.h"
#include "LevelFixture.h"
#include "support/bots/CatchSquareBot.h"

namespace catchsquare {

class CatchSquareTest : public levels::LevelFixture<test::CatchSquareBot, 7> {
  protected:
    // Somewhere on the field, clear of every button.
    void tapField() { game.tap({game.windowSize().width / 2, 60}); }
    int sounds(const char* file) { return game.audio().effectCount(file); }
    // Learns the square, taps ready and waits until it has faded away.
    bool readyAndFaded() {
        if (!bot.learn())
            return false;
        tapField();
        return game.runUntil([&] { return bot.square() == nullptr; }, 4);
    }
};

} // namespace catchsquare
