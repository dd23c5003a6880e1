// Levels 16, 17 and 18 one after another, as a player goes on with Next on
// each result screen: every one opens from the one before, its bot wins it,
// and Next after level 18 opens level 19.
#include <gtest/gtest.h>

#include <memory>

#include "LevelFlow/DropMenu.h"
#include "Menus/LevelMenu.h"
#include "support/bots/BlinkPyramidBot.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/LevelOpener.h"
#include "support/bots/PushBoxBot.h"
#include "support/bots/VGradientBot.h"

namespace {

using test::GameDriver;

// Long enough for the result screen's blocks, marker and medal to finish.
constexpr double kResultAnimation = 8;

TEST(PyramidGradientPushJourney, NextLeadsFromEachLevelToTheNext) {
    GameDriver game;
    ASSERT_TRUE(test::openLevel(game, 16));
    std::unique_ptr<test::LevelBot> bots[] = {std::make_unique<test::BlinkPyramidBot>(game),
                                              std::make_unique<test::VGradientBot>(game),
                                              std::make_unique<test::PushBoxBot>(game)};
    for (int i = 0; i < 3; ++i) {
        const int level = 16 + i;
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(LevelMenu::getLevelNumber(), level);
        ASSERT_TRUE(bots[i]->playLevel());
        game.advance(kResultAnimation);
        EXPECT_EQ(game.record().getInt("levels" + std::to_string(level) + "-stars-count", -1), 5);
        ASSERT_TRUE(test::pressPanelButton(game, DropMenu::kNextButton));
        // The next level's panel names it.
        ASSERT_TRUE(game.runUntil(
            [&] {
                const eng::Node* title = game.findText("LEVEL " + std::to_string(level + 1));
                return title && GameDriver::isShown(title);
            },
            8));
    }
}

} // namespace
