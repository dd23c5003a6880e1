#pragma once
// Plays level 1 ("remember path") the way a player does, from what is on the
// screen: it taps the red triangle that the first level waits for, watches
// the start box with its arrow, the dots growing from it one by one and the
// end box lighting up, remembers the cells the dots went through, waits for
// the dots to fade and then slides a finger along the cells from the start
// box to the end box.
//
//   test::GameDriver game;
//   test::openLevel(game, 1);
//   test::RemPathBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class RemPathBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    std::vector<eng::Node*> shownDots() const;
    // The white arrow on the start box, while it shows.
    eng::Node* shownArrow() const;
    // The two boxes of the path (start, end): whichever box the arrow is not on is the end box.
    eng::Node* endBox() const;
    // The dark box with a cross over a wrong cell, while it shows.
    eng::Node* shownWrongBox() const;
    // The light red box over the last cell reached, while it shows.
    eng::Node* shownTraceBox() const;
    static bool isRed(const eng::Node* node);
    static bool isEndGrey(const eng::Node* node);

    // --- what it saw in the last demonstration -------------------------------------
    struct Demonstration {
        // Cell centres from the start box to the end box.
        std::vector<eng::Vec2> cells;
        // Every dot in the order it appeared, with the time it appeared.
        std::vector<eng::Vec2> dots;
        std::vector<double> dotTimes;
        double arrowTime = -1;
        double endLitTime = -1;
        // The first dot starts to fade, and the last one is gone.
        double fadeTime = -1;
        double goneTime = -1;
        float arrowRotation = 0;
    };
    const Demonstration& seen() const { return m_seen; }

    // --- moves ------------------------------------------------------------------------
    // Waits for the triangle to rest on screen and taps it, which brings the
    // instruction panel down, then taps below the panel to start round 1.
    bool startWithTriangle(double maxSeconds = 15);
    // Level 1 is started with the triangle.
    bool start() override { return startWithTriangle(); }
    // Waits for the board to clear of an earlier trail, then records a whole
    // demonstration until its dots have faded away.
    bool watchDemonstration(double maxSeconds = 25);
    // Puts a finger on cell `from` of the path and slides it, `stepsPerCell`
    // moves a cell, to cell `to` (the end box when negative), lifting it there
    // when `lift`.
    void slide(int from = 0, int to = -1, int stepsPerCell = 4, bool lift = true);
    // Taps one cell of the path.
    void tapCell(int index);
    // After the end box was reached: waits until the round is over (the end
    // box is red and the whole trail is back on screen, with no wrong box).
    bool waitRoundWon(double maxSeconds = 6);
    // Watches, slides and waits for the win.
    bool playRound() override;
    bool resultShown() const;

  private:
    Demonstration m_seen;
};

} // namespace test
