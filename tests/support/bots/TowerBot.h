#pragma once
// Plays level 9 ("build tower") the way a player with a steady hand does,
// from what is on the screen: it finds the red row sweeping at the top and
// the top of the tower below, measures how far the row moves in a frame and
// taps when the row will stand right over the tower, so every block stays.
// Like a player it needs a frame to react: it decides on what it saw, and its
// finger comes down one frame later. The clock ends the round.
//
//   test::GameDriver game;
//   test::openLevel(game, 9);
//   test::TowerBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <functional>
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class TowerBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The blocks of the row at the top of the screen (sweeping or stopped).
    std::vector<eng::Node*> topRowBlocks() const;
    // Where that row covers the screen (empty when there is none).
    eng::Rect topRowRect() const;
    // The blocks on the tower's top, or the base platform while the tower
    // has no blocks: where the next row has to come down.
    eng::Rect towerTop() const;
    // The shown blocks of the tower's rows, lowest first (on the screen).
    std::vector<eng::Node*> towerBlocks() const;
    // The base platform while it is on the screen, or null.
    eng::Node* basePlatform() const;
    // The number beside the round's minimum, or -1.
    int shownScore() const;

    // --- moves ------------------------------------------------------------------------
    // Waits until a row sweeps across the top of the screen.
    bool waitForSweep(double maxSeconds = 10);
    // Taps so that the row's centre comes down `offset` units right of the
    // tower top's centre (0: every block on the tower). Where the row was
    // when the finger came down is kept in droppedAt(). Gives up when no
    // row sweeps for a few frames, or when `stop` holds.
    bool dropAt(float offset = 0, double maxSeconds = 5, const std::function<bool()>& stop = {});
    // Drops every row on the tower until `done` holds.
    bool stackUntil(const std::function<bool()>& done, double maxSeconds = 90);
    // Drops every row on the tower until the frame calls the round complete.
    bool playRound() override;
    // Drops every row wide of the tower, so it all falls, until the clock
    // runs out and the round fails.
    bool missUntilTimeOut(double maxSeconds = 60);

    eng::Rect droppedAt() const { return m_droppedAt; }
    float speedPerFrame() const { return m_speed; }
    int drops() const { return m_drops; }

  private:
    // Sweeps and drops with `offsetFor` until `done` holds.
    bool dropUntil(const std::function<bool()>& done, const std::function<float()>& offsetFor,
                   double maxSeconds);

    eng::Rect m_droppedAt;
    float m_speed = 0;
    int m_drops = 0;
};

} // namespace test
