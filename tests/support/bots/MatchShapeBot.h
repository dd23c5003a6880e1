#pragma once
// Plays level 19 ("match shape") the way an attentive player does, from what
// is on the screen: it watches each figure come to rest in the window,
// remembers its shape (the picture) and colour, reads the question and
// answers YES or NO about it and the figure before, until the clock shows no
// time left.
//
//   test::GameDriver game;
//   test::openLevel(game, 19);
//   test::MatchShapeBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <optional>
#include <string>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class MatchShapeBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // What a figure shows.
    struct Look {
        std::string shape;
        eng::Color3 colour;
        bool operator==(const Look&) const = default;
    };

    // --- the bot's eyes --------------------------------------------------------
    // The figure standing still in the middle of the window, if any.
    eng::Node* figureInWindow() const;
    static Look lookOf(const eng::Node* figure);
    // The question's text ("" while none is shown).
    std::string question() const;
    // The label of the YES or NO button.
    eng::Node* buttonLabel(const std::string& text) const;
    // Both buttons are fully shown (they answer only then).
    bool buttonsReady() const;
    // The clock shows 00:00.
    bool timeUp() const;
    // YES is the right answer for `now` after `before` under the question shown.
    bool yesIsRight(const Look& before, const Look& now) const;

    // --- moves ------------------------------------------------------------------------
    // Waits for a round to begin (its word shown and gone) and remembers its
    // first figure; then watches that figure leave and the second come, and
    // waits for the buttons.
    bool waitForRoundStart(double maxSeconds = 15);
    // Answers the figure in the window (rightly, or with `wrong` the other
    // button) and waits for the next one; false when time is up first.
    bool answerOne(bool wrong = false);
    // Answers until the clock shows 00:00; returns the answers given.
    int answerUntilTimeUp(bool wrong = false, double maxSeconds = 60);
    // A round from its start; true once the frame calls it won.
    bool playRound() override;

    const std::optional<Look>& previous() const { return m_previous; }
    const std::optional<Look>& current() const { return m_current; }

  private:
    // Waits for the figure in the window to leave and the next to arrive.
    bool waitForNextFigure(double maxSeconds = 2.5);

    std::optional<Look> m_previous;
    std::optional<Look> m_current;
};

} // namespace test
