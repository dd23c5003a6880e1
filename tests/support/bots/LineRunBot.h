#pragma once
// Plays level 15 ("lines running") the way a player with perfect timing
// does, from what is on the screen: it finds the red bar and its band, the
// green bar and its band, and the two buttons; watches both leading ends
// move and presses each bar's button so the end stops in the middle of its
// band. Like a player it needs a frame to react, and the button answers on
// the frame after the finger comes down; it allows for both.
//
//   test::GameDriver game;
//   test::openLevel(game, 15);
//   test::LineRunBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class LineRunBot : public LevelBot {
  public:
    using LevelBot::LevelBot;
    enum Bar { kRed = 0, kGreen = 1 };

    // --- the bot's eyes --------------------------------------------------------
    eng::Node* bar(Bar which) const;
    eng::Node* band(Bar which) const;
    eng::Node* button(Bar which) const;
    // Where the bar's leading end is: the red bar's right end, the green bar's top.
    float leadingEnd(Bar which) const;
    // The band's span along the bar's run.
    float bandNear(Bar which) const;
    float bandFar(Bar which) const;

    // --- moves ------------------------------------------------------------------------
    // Waits until a bar runs.
    bool waitForRun(double maxSeconds = 10);
    // Presses each bar's button so its end stops `offset` units past its
    // band's middle (0: the middle; a band's half-width or more: outside),
    // until both are pressed; false if a bar ran out or stopped outside.
    bool stopBoth(float redOffset = 0, float greenOffset = 0, double maxSeconds = 10);
    // Both in the middle, and the round complete.
    bool playRound() override;

    float stoppedAt(Bar which) const { return m_stoppedAt[which]; }
    float speedPerFrame(Bar which) const { return m_speed[which]; }

  private:
    float m_stoppedAt[2] = {0, 0};
    float m_speed[2] = {0, 0};
};

} // namespace test
