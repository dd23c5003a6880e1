#pragma once
// Plays level 12 ("colour blinking") the way an attentive player does, from
// what is on the screen: it counts every red and every green flash of the
// big square and types both counts when the panel asks for them.
//
//   test::GameDriver game;
//   test::openLevel(game, 12);
//   test::BlinkColorBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include "support/bots/ColourCountBot.h"

namespace test {

class BlinkColorBot : public ColourCountBot {
  public:
    explicit BlinkColorBot(GameDriver& game);

    // The big square (lit or not).
    eng::Node* square() const;
    // Lit by a flash: fully in, with nothing written on it.
    bool flashing() const;

  protected:
    void startCounting() override;
    // A flash counts when the square lights up.
    void look() override;

  private:
    bool m_wasLit = true;
};

} // namespace test
