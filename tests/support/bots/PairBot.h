#pragma once
// Plays level 3 ("remove same boxes") the way a player with a perfect memory
// does, from what is on the screen: it waits for the instruction panel and
// taps below it, waits for the cover over the board to clear, then turns
// tiles two at a time, remembers every face it has seen (its colour and
// shape) and takes a known pair as soon as it knows one.
//
//   test::GameDriver game;
//   test::openLevel(game, 3);
//   test::PairBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class PairBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // What a face shows: its colour and the name of its shape image.
    struct Face {
        eng::Color3 colour;
        std::string shape;
        bool operator==(const Face&) const = default;
    };

    // --- the bot's eyes --------------------------------------------------------
    // Face-down tiles still on the board.
    std::vector<eng::Node*> backs() const;
    // The face lying over a tile (found by place), or null.
    eng::Node* faceAt(eng::Vec2 place) const;
    // Turned far enough to be seen (drawn wider than half its width).
    static bool faceShowing(const eng::Node* face);
    static Face faceOf(const eng::Node* face);
    // The board is hidden (the cover or the level frame's background lies over it).
    bool boardCovered() const;
    // "MM:SS" of the clock, or "".
    std::string clockText() const;
    int secondsOnClock() const;

    // --- moves ------------------------------------------------------------------------
    // Waits for the panel and taps below it (level 3 shows the panel by itself).
    bool startFromPanel(double maxSeconds = 10);
    // Waits for a newly dealt board to be uncovered.
    bool waitForBoard(double maxSeconds = 15);
    // Turns the tile at `place` and waits until its face is fully seen;
    // false if the tile did not turn.
    bool turn(eng::Vec2 place, double maxSeconds = 1.0);
    // After a second tile: waits until the pair has left or both tiles lie
    // face down again, ready to be tapped.
    bool waitPairSettled(eng::Vec2 a, eng::Vec2 b, double maxSeconds = 3);
    // Clears the board, or stops once tries() reaches maxTries (when given);
    // false if a tile would not turn or settle.
    bool clearBoard(int maxTries = -1);
    // Waits for the board and clears it; *clockAtEnd (when given) gets the
    // seconds the clock shows as the last pair leaves.
    bool playRound(int* clockAtEnd);
    bool playRound() override { return playRound(nullptr); }
    bool resultShown() const;

    // Every face seen on the current board, by place.
    const std::vector<std::pair<eng::Vec2, Face>>& memory() const { return m_memory; }
    int tries() const { return m_tries; }

  private:
    const Face* remembered(eng::Vec2 place) const;
    void remember(eng::Vec2 place, const Face& face);
    void forget(eng::Vec2 place);

    std::vector<std::pair<eng::Vec2, Face>> m_memory;
    int m_tries = 0;
};

} // namespace test
