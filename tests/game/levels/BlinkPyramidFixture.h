#pragma once
// Level 16 opened on a fresh record, with the bar bot's eyes and a stopwatch
// on the blinking bar.
#include "LevelFixture.h"
#include "support/bots/BlinkPyramidBot.h"

namespace blinkpyramid {

class BlinkPyramidTest : public levels::LevelFixture<test::BlinkPyramidBot, 16> {
  protected:
    struct Phases {
        double grey = -1, red = -1;
    };
    // One red and the grey phase after it of the blinking bar, timed from
    // the frames the colour is first seen to change.
    Phases timeBlink() {
        Phases p;
        eng::Sprite* bar = bot.blinkingBar();
        if (!bar || !bot.waitForRed())
            return p;
        const double red = game.now();
        if (!game.runUntil([&] { return !test::BlinkPyramidBot::isRed(bar); }, 2))
            return p;
        const double grey = game.now();
        if (!bot.waitForRed())
            return p;
        p.red = grey - red;
        p.grey = game.now() - grey;
        return p;
    }

    // Within a quarter either way of the base time, give or take the frame
    // each end of the phase is seen in.
    static void expectJittered(double seconds, int baseMs, const char* what) {
        const double base = baseMs / 1000.0;
        EXPECT_GE(seconds, base * 0.75 - test::GameDriver::kFrame) << what << " of " << baseMs << " ms";
        EXPECT_LE(seconds, base * 1.25 + test::GameDriver::kFrame) << what << " of " << baseMs << " ms";
    }

    int beeps() { return game.audio().effectCount("beep1.mp3"); }
    int errors() { return game.audio().effectCount("error.mp3"); }
};

} // namespace blinkpyramid
