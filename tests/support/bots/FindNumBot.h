#pragma once
// Plays level 6 ("find numbers") the way a player with sharp eyes does, from
// what is on the screen: it waits for the black numbers of a new round to
// come up and the go sign to play, then taps them from 1 upwards, each where
// it sees it, checking that each turns red before it looks for the next.
//
//   test::GameDriver game;
//   test::openLevel(game, 6);
//   test::FindNumBot bot(game);
//   ASSERT_TRUE(bot.playLevel());
#include <map>

#include "engine/Node.h"
#include "support/bots/LevelBot.h"

namespace test {

class FindNumBot : public LevelBot {
  public:
    using LevelBot::LevelBot;

    // --- the bot's eyes --------------------------------------------------------
    // The numbers on the wall a player can see now, by value.
    std::map<int, eng::Node*> shownNumbers() const;
    // The level frame's go sign is playing.
    bool goShowing() const;
    static bool isRed(const eng::Node* number);
    static bool isBlack(const eng::Node* number);

    // --- moves ------------------------------------------------------------------------
    // Waits for a new round: every number black and fully shown, and the go
    // sign playing. Returns how many numbers there are (0 if none came).
    int waitForNumbers(double maxSeconds = 15);
    // Taps the number where it is seen.
    void tapNumber(int value);
    // Taps the numbers from `from` up to `to` in order; each must turn red.
    bool findNumbers(int from, int to);
    // Waits for the numbers and finds all of them.
    bool playRound() override;
};

} // namespace test
