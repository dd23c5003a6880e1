#pragma once
// Plays level 8 ("choose the colour text") the way a quick reader does, from
// what is on the screen: it reads the colour word (not its ink), finds the
// box of the colour the word names and taps it, turn after turn, until the
// clock shows no time left.
//
//   test::GameDriver game;
//   test::openLevel(game, 8);
//   test::ChoiseColorBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <optional>
#include <vector>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class ChoiseColorBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The colour word, while it is shown.
    eng::Node* word() const;
    // The coloured boxes shown under it.
    std::vector<eng::Node*> boxes() const;
    // The colour a word names, as a player knows it; nothing for other text.
    static std::optional<eng::Color3> colourNamed(const std::string& text);
    // The word stands at full size and every box shown has opened fully.
    bool turnOpen() const;
    // The count of right answers the level shows (-1 if none is shown).
    int countShown() const;

    // --- moves ------------------------------------------------------------------------
    // Waits for the first turn of a new round.
    bool waitForFirstTurn(double maxSeconds = 15);
    // The clock shows 00:00.
    bool timeUp() const;
    // Waits for the turn to open and answers it: the box the word names, or,
    // with `wrong`, another one. false if no turn opened before time was up.
    bool answerOne(bool wrong = false);
    // Answers every turn until the clock shows 00:00: the box the word names,
    // or, with `wrong`, another one. Returns the answers given.
    int answerUntilTimeUp(bool wrong = false, double maxSeconds = 70);
    // A new round, answered rightly to its end; true once the frame calls it won.
    bool playRound() override;
    // The count shown when the clock ran out in each round played (every
    // attempt of it).
    const std::vector<int>& countsAtTimeUp() const { return m_counts; }

  private:
    std::vector<int> m_counts;
};

} // namespace test
