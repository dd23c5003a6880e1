#pragma once
// Plays level 7 ("catch square") the way a player with a perfect sense of
// rhythm does, from what is on the screen and what it hears: it watches the
// red square bounce, learns its speed and where it turns at each wall, taps
// ready, and once the square has faded it follows it in its head from the
// last knock it heard on a wall (the knocks take turns, left and right). It
// taps whenever the square it follows passes the middle of the zone between
// the fronts, until the tap that counts shows the square again.
//
//   test::GameDriver game;
//   test::openLevel(game, 7);
//   test::CatchSquareBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class CatchSquareBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The square while it can be seen (red, or grey after a miss), or null.
    eng::Node* square() const;
    // The middle of the gap between the two fronts.
    float zoneCentre() const;
    // Left and right edge of that gap.
    float gapLeft() const;
    float gapRight() const;
    bool readyShown() const;
    // Where it thinks the square is now (seen or followed).
    float followedX() const;
    float speed() const { return m_speed; }

    // --- moves ------------------------------------------------------------------------
    // Watches the square until it knows its speed and both turning points,
    // and "tap when ready" shows.
    bool learn(double maxSeconds = 12);
    // Taps ready, then follows the faded square and taps at the middle of
    // the zone until the tap counts; true once it is caught (or, told to
    // tap at a wall, once it is missed there).
    bool catchIt(double maxSeconds = 20);
    bool playRound() override;

    // --- mischief ---------------------------------------------------------------------
    // In the n-th round it plays (from 1) it taps when the followed square
    // knocks on a wall instead.
    void tapAtWallInRound(int nth) { m_tapAtWall = nth; }

  private:
    struct Knock {
        int index = -1; // among all knocks heard
        double time = 0;
    };
    Knock lastKnock() const;
    // Frames since the last knock.
    int framesSinceKnock() const;
    // +1 the right wall, -1 the left one, 0 not known.
    int wallOf(int knockIndex) const;
    // One frame on, then what it sees and hears.
    void frame();
    void follow();
    void tapAnywhere();

    float m_speed = 0;
    float m_leftTurn = 0, m_rightTurn = 0;
    bool m_knowsLeft = false, m_knowsRight = false;
    // One knock whose wall it saw; the others alternate from it.
    int m_refKnock = -1;
    int m_refWall = 0;
    float m_lastX = 0;
    double m_lastSeen = -1;
    bool m_sawLast = false;
    int m_roundsPlayed = 0;
    int m_tapAtWall = -1;
};

} // namespace test
