#pragma once
// What every level's test fixture starts from: the game booted on a fresh
// record, the level's bot with its eyes and hands, and the level opened from
// the level menu the way a player opens it.
//
//   class BoxRunTest : public levels::LevelFixture<test::BoxRunBot, 5> { ... };
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelFlow/DropMenu.h"
#include "Levels/TapMarker.h"
#include "support/GameDriver.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"

namespace levels {

template <class Bot, int Level> class LevelFixture : public ::testing::Test {
  protected:
    test::GameDriver game;
    Bot bot{game};

    // Round 2 or 3 comes from a saved attempt, as a player resumes one.
    void open(int round = 1) { ASSERT_TRUE(test::openLevel(game, Level, round)); }

    static DropMenu& menu() { return *DropMenu::sharedInstance(); }

    // When a sound effect was played, in order.
    std::vector<double> effectTimes(const std::string& file) {
        std::vector<double> out;
        for (const eng::SoundEvent& e : game.audio().events())
            if (e.what == "effect" && e.file == file)
                out.push_back(e.time);
        return out;
    }
    // Tap markers showing now.
    int shownTapMarkers() const {
        int n = 0;
        for (TapMarker* m : game.findAllOfType<TapMarker>())
            n += test::GameDriver::isShown(m) ? 1 : 0;
        return n;
    }
};

} // namespace levels
