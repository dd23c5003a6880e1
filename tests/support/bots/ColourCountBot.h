#pragma once
// What the bots of the colour-counting levels (4 and 12) share: they count
// every red and every green thing the level shows, and when the panel asks
// how many red ones they have seen, and then how many green ones, they type
// the counts on the keys at the screen edges once the keys are fully in.
// A level's bot says only what to count (look, called every frame while it
// watches).
//
//   class CalcColorBot : public test::ColourCountBot { ... void look() override; };
#include <string>
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class ColourCountBot : public LevelBot {
  public:
    ColourCountBot(GameDriver& game, std::string redQuestion, std::string greenQuestion);

    // --- the bot's eyes --------------------------------------------------------
    // The key showing this digit, fully in; null while the keys are away.
    eng::Node* key(int digit) const;
    // Every key fully in and grey: no number is being typed.
    bool keysIdle() const;
    // The question under the panel reads this and is fully in.
    bool questionShown(const std::string& text) const;
    const std::string& redQuestion() const { return m_redQuestion; }
    const std::string& greenQuestion() const { return m_greenQuestion; }
    // What it has counted in the round being watched.
    int redSeen() const { return m_red; }
    int greenSeen() const { return m_green; }
    // Their colours in the order they came (true: green).
    const std::vector<bool>& order() const { return m_order; }

    // --- moves ------------------------------------------------------------------------
    // Taps the digits of `value`, one key after another.
    void typeNumber(int value);
    // Counts from now until the red question waits for its answer.
    bool watch(double maxSeconds = 200);
    // Answers both questions; true once the round is won.
    bool answer();
    // Watches and answers.
    bool playRound() override;

    // --- mischief ---------------------------------------------------------------------
    // In the n-th round it plays (from 1) it answers the red question one
    // too many and stops there.
    void miscountInRound(int nth) { m_miscount = nth; }

  protected:
    // A new round is watched: forget what was counted.
    virtual void startCounting() = 0;
    // Called every frame while watching: count what came into sight.
    virtual void look() = 0;
    void countSeen(bool green) {
        ++(green ? m_green : m_red);
        m_order.push_back(green);
    }

  private:
    std::string m_redQuestion;
    std::string m_greenQuestion;
    int m_red = 0;
    int m_green = 0;
    std::vector<bool> m_order;
    int m_roundsPlayed = 0;
    int m_miscount = -1;
};

} // namespace test
