#pragma once
// Plays level 16 ("pyramid blinking") from what is on the screen and what it
// hears: at the go signal it sees a fresh stack (the bottom bar red, faint
// grey bars above it), and remembers how many bars it has made red; the bar
// above those is the one blinking, and the bot taps the moment it sees that
// bar turn red, bar after bar, until the whole stack is red. Like a player
// it needs a frame to react: it taps on what it saw, and the finger comes
// down one frame later.
//
//   test::GameDriver game;
//   test::openLevel(game, 16);
//   test::BlinkPyramidBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <vector>

#include "engine/Sprite.h"
#include "support/bots/LevelBot.h"

namespace test {

class BlinkPyramidBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The bars shown, bottom to top.
    std::vector<eng::Sprite*> bars() const;
    static bool isRed(const eng::Node* bar);
    // Grey and faint: waiting its turn, or blinking in its grey phase.
    static bool isFaintGrey(const eng::Node* bar);
    // The bar above those made red this round, or null once all are red.
    eng::Sprite* blinkingBar() const;

    // --- moves ------------------------------------------------------------------------
    // Waits for the next go signal and the fresh stack it starts.
    bool waitForStack(double maxSeconds = 10);
    // Waits for the blinking bar to turn red.
    bool waitForRed(double maxSeconds = 5);
    // Waits for the blinking bar's red phase to end: the first grey frame.
    bool waitForGreyAfterRed(double maxSeconds = 5);
    // A tap anywhere below the stack.
    void tap();
    // Taps the blinking bar when it is red; true when it stays red.
    bool catchNext(double maxSeconds = 5);
    // Catches bar after bar until the stack is red.
    bool catchAll(double maxSeconds = 30);
    bool playRound() override;

  private:
    int m_caught = 0;
};

} // namespace test
