#pragma once
// What every level's bot is: it starts the level from the instruction panel
// and plays one round at a time, from what is on the screen and what it
// hears, like a player with perfect eyes and timing. playLevel is the same
// for every level: start, three rounds, the result screen.
//
//   class BlinkBot : public test::LevelBot {
//     public:
//       using LevelBot::LevelBot;
//       bool playRound() override;   // waits for its round and wins it
//   };
//   test::openLevel(game, 12);
//   BlinkBot(game).playLevel();
#include "support/GameDriver.h"

namespace test {

class LevelBot {
  public:
    explicit LevelBot(GameDriver& game) : m_game(game) {}
    virtual ~LevelBot() = default;
    LevelBot(const LevelBot&) = delete;
    LevelBot& operator=(const LevelBot&) = delete;

    // From the instruction panel to round 1 (a tap below the panel at rest).
    virtual bool start();
    // Waits for the next round to begin and wins it; returns once the bot's
    // last move of the round is made (the frame may still be announcing it).
    virtual bool playRound() = 0;

    // start(), three rounds, the result screen within maxSeconds.
    bool playLevel(double maxSeconds = 400);
    // The remaining `rounds` rounds, then the result screen.
    bool finish(int rounds, double maxSeconds = 400);

    // Rounds the frame has called complete ("perfect.mp3" sounded).
    int roundsWon() const;
    // Frames until the next "perfect.mp3" after `before` of them.
    bool waitForRoundWon(int before, double maxSeconds = 10);

  protected:
    GameDriver& m_game;
};

} // namespace test
