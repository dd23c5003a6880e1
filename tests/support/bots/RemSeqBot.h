#pragma once
// Plays level 11 ("remember sequence") the way a player does, from what is on
// the screen and what it hears: when a box pops up with its sound it reads
// the number on it and remembers where it stands; once every number has
// faded away it taps the boxes in ascending order of the numbers it read,
// checking that each number shows again.
//
//   test::GameDriver game;
//   test::openLevel(game, 11);
//   test::RemSeqBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <map>
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class RemSeqBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The boxes a player can see now.
    std::vector<eng::Node*> shownBoxes() const;
    // The number a player can read on a box, or 0 (none, or faded).
    int numberOn(const eng::Node* box) const;
    // Whether some number shows at all on a box (fading counts).
    bool numberShows(const eng::Node* box) const;

    // --- moves ------------------------------------------------------------------------
    // From the first box of a demonstration popping up until every number
    // has faded: the number and place of each box.
    bool watchDemonstration(double maxSeconds = 20);
    // Taps the box of each number in turn, from `from` up to `to` (all when
    // negative); each number must show again before the next tap.
    bool answer(int from = 1, int to = -1);
    // Taps the box that showed a number, without waiting for anything.
    void tapNumber(int number);
    bool playRound() override;

    // What the last demonstration showed: number → where its box stood.
    const std::map<int, eng::Vec2>& seen() const { return m_seen; }

  private:
    eng::Node* boxAt(eng::Vec2 place) const;
    std::map<int, eng::Vec2> m_seen;
};

} // namespace test
