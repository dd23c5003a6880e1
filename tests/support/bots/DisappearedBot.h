#pragma once
// Plays level 20 ("one block disappears") the way a player with a perfect
// eye does, from what is on the screen and what it hears: it remembers where
// every red box popped up, waits for them to fade and for the sign that the
// answer is open, and once the others have come back it taps the one place
// of the pattern that stayed empty.
//
//   test::GameDriver game;
//   test::openLevel(game, 20);
//   test::DisappearedBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class DisappearedBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The red boxes a player can see now (fading ones too).
    std::vector<eng::Node*> shownRedBoxes() const;
    // A green box showing at a place, or null.
    eng::Node* greenBoxAt(eng::Vec2 place) const;

    // --- moves ------------------------------------------------------------------------
    // From the first box popping up until the pattern begins to fade: where
    // every box stood.
    bool watchPattern(double maxSeconds = 20);
    // Waits for the answer's sound and for the other boxes to come back fully.
    bool waitForReturn(double maxSeconds = 5);
    // The remembered place where no box came back (none if not exactly one).
    bool findGap();
    // Taps the gap and waits for its box to come back green.
    bool tapGap();
    bool playRound() override;

    const std::vector<eng::Vec2>& pattern() const { return m_pattern; }
    eng::Vec2 gap() const { return m_gap; }

  private:
    std::vector<eng::Vec2> m_pattern;
    eng::Vec2 m_gap;
};

} // namespace test
