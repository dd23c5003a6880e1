#pragma once
// Plays level 13 ("minimum distance") the way a player with perfect timing
// does, from what is on the screen: it finds the red line and the red box
// falling towards it, measures how far the box falls in a frame and taps in
// the last frame in which the box is still clear of the line. Like a player
// it needs a frame to react: it decides on what it saw, and its finger comes
// down one frame later.
//
//   test::GameDriver game;
//   test::openLevel(game, 13);
//   test::DistanceBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <functional>
#include <map>
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class DistanceBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The red line, or null.
    eng::Node* line() const;
    // The shown red boxes.
    std::vector<eng::Node*> boxes() const;
    // The box that fell since the last look, and by how much, or null (a
    // first look only notes where the boxes are).
    eng::Node* fallingBox(float* fell = nullptr);
    // The number shown on a stopped box, or -1.
    static int gapShownOn(const eng::Node* box);
    // The round's total beside its limit, or -1.
    int shownTotal() const;

    // --- moves ------------------------------------------------------------------------
    // Waits for a falling box and taps so that it stops with its lower edge
    // `margin` or a little more units above the line. The box is kept in
    // stoppedBox().
    bool stopAbove(float margin = 0, double maxSeconds = 20);
    // Waits for a falling box and stops it with a gap of exactly `gap`
    // units if some frame gives that, else with the nearest gap above it.
    // Returns the gap the box will show, or -1.
    int stopWithGap(int gap, double maxSeconds = 20);
    // Stops every box just above the line until the frame calls the round
    // complete.
    bool playRound() override;
    // Stops boxes until the n-th of the round (from 0), which it leaves to
    // fall onto the line; true once the line has been hit.
    bool letBoxFall(int nth, double maxSeconds = 30);

    eng::Node* stoppedBox() const { return m_stopped; }
    float speedPerFrame() const { return m_speed; }

  private:
    // Watches the falling box and stops it in the first frame `due` holds
    // for where it will be when the finger comes down; returns that gap, or NaN.
    float stopWhen(const std::function<bool(float reached, float fell)>& due, double maxSeconds);
    // The finger comes down a frame after the bot decided to stop `box`.
    void tapAfterAFrame(eng::Node* box);

    std::map<const eng::Node*, float> m_lastY;
    eng::Node* m_stopped = nullptr;
    float m_speed = 0;
};

} // namespace test
