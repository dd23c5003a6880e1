#pragma once
// Level 17 opened on a fresh record, with the line bot's eyes and hands.
#include "LevelFixture.h"
#include "support/bots/VGradientBot.h"

namespace vgradient {

class VGradientTest : public levels::LevelFixture<test::VGradientBot, 17> {
  protected:
    // The line's real height, seen or not.
    float lineHeight() const { return bot.lineHeight(); }
    // Waits for the zone to start opening (its sound) and returns that moment.
    double waitForTheZoneToOpen() {
        const int before = game.audio().effectCount("robot.mp3");
        EXPECT_TRUE(game.runUntil([&] { return game.audio().effectCount("robot.mp3") > before; }, 10));
        return game.now();
    }
    int beeps() { return game.audio().effectCount("beep1.mp3"); }
    int errors() { return game.audio().effectCount("error.mp3"); }
};

} // namespace vgradient
