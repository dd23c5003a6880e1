#pragma once
// Level 10 opened on a fresh record (or on one a test prepares first), with
// the calculation bot's eyes and hands.
#include <gtest/gtest.h>

#include "LevelFlow/DropMenu.h"
#include "support/GameDriver.h"
#include "support/bots/CalcBot.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"

namespace calc {

class CalcTest : public ::testing::Test {
  protected:
    test::GameDriver game;
    test::CalcBot bot{game};

    // Round 2 or 3 comes from a saved attempt, as a player resumes one.
    void open(int round = 1) {
        if (round > 1) {
            game.record().setBool("levels10-savePresent", true);
            game.record().setInt("levels10-curRound", round);
        }
        ASSERT_TRUE(test::openLevel(game, 10));
    }

    // The first box comes into sight, answering nothing.
    bool waitForReadableBox(double maxSeconds = 15) {
        return game.runUntil([&] { return !bot.readableBoxes().empty(); }, maxSeconds);
    }
};

} // namespace calc
