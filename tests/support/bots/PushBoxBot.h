#pragma once
// Plays level 18 ("push square") from what is on the screen: it finds the
// red box and the window over the top side, watches the box jump frame by
// frame, and taps the moment it sees the box come wholly inside the window
// (the first place inside, so the box is still inside when the finger comes
// down a frame later, whichever way it travels).
//
//   test::GameDriver game;
//   test::openLevel(game, 18);
//   test::PushBoxBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include "General/TouchableSprite.h"
#include "engine/Sprite.h"
#include "support/bots/LevelBot.h"

namespace test {

class PushBoxBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The red box (red or, after a miss, grey), or null.
    eng::Sprite* box() const;
    // The window over the top side, or null.
    TouchableSprite* window() const;
    // The box wholly inside the window's frame.
    bool boxInWindow() const;

    // --- moves ------------------------------------------------------------------------
    // Waits until the red box jumps along its track.
    bool waitForJumps(double maxSeconds = 10);
    // Waits for the frame the box comes inside the window.
    bool waitForEntry(double maxSeconds = 10);
    // Then taps at once.
    bool pushInWindow(double maxSeconds = 10);
    // Waits until the box stands still for a few frames.
    bool waitForStop(double maxSeconds = 2);
    // A tap anywhere low on the screen.
    void tap();
    // Jumps, a push in the window, the box stopped there.
    bool playRound() override;
};

} // namespace test
