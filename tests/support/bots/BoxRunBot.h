#pragma once
// Plays level 5 ("box running") the way a player with a steady hand does,
// from what is on the screen: it finds the grey platform and the red box,
// waits for the box to fly, measures how far it moves in a frame, and taps
// when the box will be over the aimed point. Like a player it needs a frame
// to react: it decides on what it saw, and its finger comes down one frame
// later.
//
//   test::GameDriver game;
//   test::openLevel(game, 5);
//   test::BoxRunBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class BoxRunBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The red box (a 102-unit box at full opacity), or null.
    eng::Node* box() const;
    // The grey platform, or null.
    eng::Node* platform() const;
    // The grey box left where an overhanging box landed, while it shows.
    eng::Node* ghost() const;

    // --- moves ------------------------------------------------------------------------
    // Waits until the red box flies across the screen.
    bool waitForFlight(double maxSeconds = 10);
    // Taps so that the box's centre comes down `offset` units right of the
    // platform's centre (0: the middle). Where the box was when the finger
    // came down is kept in droppedAt().
    bool dropAt(float offset = 0, double maxSeconds = 5);
    // Waits until the dropped box has come to rest on the platform and turned green.
    bool waitForGreen(double maxSeconds = 3);
    // Flight, drop in the middle, green.
    bool playRound() override;

    eng::Vec2 droppedAt() const { return m_droppedAt; }
    float speedPerFrame() const { return m_speed; }

  private:
    eng::Vec2 m_droppedAt;
    float m_speed = 0;
};

} // namespace test
