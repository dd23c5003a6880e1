#pragma once
// Level 11 opened on a fresh record (or at a saved round), with the bot's
// eyes and a few things a test may look at by node.
#include <string>
#include <vector>

#include "General/TouchableSprite.h"
#include "LevelFixture.h"
#include "support/bots/RemSeqBot.h"

namespace remseq {

class RemSeqTest : public levels::LevelFixture<test::RemSeqBot, 11> {
  protected:
    // Every box of the level, shown or not, in the order they were made.
    std::vector<TouchableSprite*> allBoxes() const {
        std::vector<TouchableSprite*> out;
        for (TouchableSprite* t : game.findAllOfType<TouchableSprite>())
            if (t->getNormalTextureName() == "whitebox_114x114_s.png")
                out.push_back(t);
        return out;
    }
    // The shown box standing where a number was seen.
    eng::Node* boxOf(int number) const {
        const eng::Vec2 at = bot.seen().at(number);
        for (eng::Node* b : bot.shownBoxes())
            if ((test::GameDriver::screenCentre(b) - at).length() < 1)
                return b;
        return nullptr;
    }
    // "Block %d pressed." lines so far.
    int blockLogs() const {
        int n = 0;
        for (const std::string& line : game.logLines())
            if (line.rfind("Block ", 0) == 0)
                ++n;
        return n;
    }
};

} // namespace remseq
