#pragma once
// Plays level 14 ("remember positions") the way a player does, from what is on
// the screen: it waits for the instruction panel and taps below it, watches
// the boxes turn red one after another, remembers the order, waits for the
// go sign and taps the boxes in that order, checking that each turns green.
//
//   test::GameDriver game;
//   test::openLevel(game, 14);
//   test::RemPosBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class RemPosBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // The boxes a player can see now (faded in at least partly).
    std::vector<eng::Node*> shownBoxes() const;
    static bool isRed(const eng::Node* box);
    static bool isGreen(const eng::Node* box);
    static bool isWaitingGrey(const eng::Node* box);

    // Waits for the instruction panel to come to rest and taps the screen
    // below it, which starts the round.
    bool startFromPanel(double maxSeconds = 10);
    // Waits for a demonstration to begin (grey boxes fading in) and records
    // the order in which the boxes turn red, until all of them are red (or,
    // with untilRed > 0, until that many are).
    bool watchDemonstration(double maxSeconds = 20, int untilRed = -1);
    // The boxes in the order they turned red in the last demonstration.
    const std::vector<eng::Node*>& order() const { return m_order; }
    // Where each of them was on screen.
    const std::vector<eng::Vec2>& orderPlaces() const { return m_places; }
    // Virtual time at which each of them turned red.
    const std::vector<double>& redTimes() const { return m_redTimes; }
    // Waits for the go sign of the answer phase.
    bool waitForGo(double maxSeconds = 5);
    // Taps the boxes in order (the first `count`, all when negative); each
    // must turn green before the next is tapped.
    bool answer(int count = -1);
    // Taps one box, without waiting for the go sign.
    void tapBox(const eng::Node* box);
    // Watches, waits for go and answers one round.
    bool playRound() override;
    // The result screen's title is showing.
    bool resultShown() const;

  private:
    std::vector<eng::Node*> m_order;
    std::vector<eng::Vec2> m_places;
    std::vector<double> m_redTimes;
};

} // namespace test
