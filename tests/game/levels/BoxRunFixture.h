#pragma once
// Level 5 opened on a fresh record (or on one a test prepares first), with
// the box bot's eyes and hands.
#include <gtest/gtest.h>

#include "LevelFlow/DropMenu.h"
#include "support/GameDriver.h"
#include "support/bots/BoxRunBot.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"

namespace boxrun {

class BoxRunTest : public ::testing::Test {
  protected:
    test::GameDriver game;
    test::BoxRunBot bot{game};

    // Round 2 or 3 comes from a saved attempt, as a player resumes one.
    void open(int round = 1) {
        if (round > 1) {
            game.record().setBool("levels5-savePresent", true);
            game.record().setInt("levels5-curRound", round);
        }
        ASSERT_TRUE(test::openLevel(game, 5));
    }

    eng::Rect platformRect() const { return test::GameDriver::screenRect(bot.platform()); }
    eng::Rect boxRect() const { return test::GameDriver::screenRect(bot.box()); }
};

} // namespace boxrun
