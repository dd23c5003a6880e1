#pragma once
// Level 14 opened on a fresh record (or on one a test prepares first), with
// the bot's eyes and a few panel moves a player makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"
#include "support/GameDriver.h"
#include "support/bots/LevelOpener.h"
#include "support/bots/RemPosBot.h"

namespace rempos {

class RemPosTest : public ::testing::Test {
protected:
    test::GameDriver game;
    test::RemPosBot bot{game};

    void open() { ASSERT_TRUE(test::openLevel(game, 14)); }

    static DropMenu& menu() { return *DropMenu::sharedInstance(); }

    // Every box of the level, shown or not.
    std::vector<TouchableSprite*> allBoxes() const {
        std::vector<TouchableSprite*> out;
        for (TouchableSprite* t : game.findAllOfType<TouchableSprite>())
            if (t->getNormalTextureName() == "whitebox_102x102_s.png") out.push_back(t);
        return out;
    }

    // Waits until a node is shown, fully opaque and still, as a player waits
    // for a button to come to rest.
    bool waitAtRest(const eng::Node* node, double maxSeconds = 6) {
        eng::Vec2 last = test::GameDriver::screenCentre(node);
        int still = 0;
        return game.runUntil(
            [&] {
                eng::Vec2 now = test::GameDriver::screenCentre(node);
                still = now == last && test::GameDriver::isShown(node) && node->getOpacity() == 255 ? still + 1 : 0;
                last = now;
                return still >= 6;
            },
            maxSeconds);
    }

    bool pressButton(int index) {
        TouchableSprite* button = menu().button(index);
        if (!waitAtRest(button)) return false;
        game.tapNode(button);
        return true;
    }

    // Pulls the panel down with the red triangle and waits for it to rest.
    bool pullPanelDown() {
        game.tapNode(menu().triangle());
        return waitAtRest(menu().button(DropMenu::kRestartButton));
    }

    // "Block %d pressed." lines so far.
    int blockLogs() const {
        int n = 0;
        for (const std::string& line : game.logLines())
            if (line.rfind("Block ", 0) == 0) ++n;
        return n;
    }
};

} // namespace rempos
