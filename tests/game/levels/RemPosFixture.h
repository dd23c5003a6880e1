#pragma once
// Level 14 opened on a fresh record (or on one a test prepares first), with
// the bot's eyes and a few panel moves a player makes.
#include <string>
#include <vector>

#include "General/TouchableSprite.h"
#include "LevelFixture.h"
#include "support/bots/RemPosBot.h"

namespace rempos {

class RemPosTest : public levels::LevelFixture<test::RemPosBot, 14> {
  protected:
    // Every box of the level, shown or not.
    std::vector<TouchableSprite*> allBoxes() const {
        std::vector<TouchableSprite*> out;
        for (TouchableSprite* t : game.findAllOfType<TouchableSprite>())
            if (t->getNormalTextureName() == "whitebox_102x102_s.png")
                out.push_back(t);
        return out;
    }

    // Waits until a node is shown, fully opaque and still, as a player waits
    // for a button to come to rest.
    bool waitAtRest(const eng::Node* node, double maxSeconds = 6) {
        return test::waitAtRest(game, node, maxSeconds);
    }

    bool pressButton(int index) { return test::pressPanelButton(game, index, 6); }

    // Pulls the panel down with the red triangle and waits for it to rest.
    bool pullPanelDown() { return test::pullPanelDown(game); }

    // "Block %d pressed." lines so far.
    int blockLogs() const {
        int n = 0;
        for (const std::string& line : game.logLines())
            if (line.rfind("Block ", 0) == 0)
                ++n;
        return n;
    }
};

} // namespace rempos
