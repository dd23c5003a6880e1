#pragma once
// Level 18 opened on a fresh record, with the push bot's eyes and hands and
// a log of the box's jumps as the player hears them.
#include <cstdio>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "support/bots/PushBoxBot.h"

namespace pushbox {

class PushBoxTest : public levels::LevelFixture<test::PushBoxBot, 18> {
  protected:
    // One jump: where the box stood when it jumped (design units), and
    // whether the tick sounded with it.
    struct Jump {
        int x, y;
        bool ticked;
    };

    // Frame by frame until `count` more jumps are made (a jump logs "Run:").
    // A round-1 jump takes several frames, so each frame holds one at most.
    std::vector<Jump> watchJumps(size_t count, double maxSeconds = 20) {
        std::vector<Jump> out;
        size_t lines = game.logLines().size();
        int ticks = game.audio().effectCount("red_dot.mp3");
        game.runUntil(
            [&] {
                for (; lines < game.logLines().size(); ++lines) {
                    int x = 0, y = 0;
                    if (std::sscanf(game.logLines()[lines].c_str(), "Run: (%d, %d)", &x, &y) == 2)
                        out.push_back({x, y, false});
                }
                const int now = game.audio().effectCount("red_dot.mp3");
                if (now > ticks && !out.empty())
                    out.back().ticked = true;
                ticks = now;
                return out.size() >= count;
            },
            maxSeconds);
        return out;
    }

    int beeps() { return game.audio().effectCount("beep1.mp3"); }
    int errors() { return game.audio().effectCount("error.mp3"); }
};

} // namespace pushbox
