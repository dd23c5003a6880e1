#pragma once
// Level 1 opened on a fresh record, with the bot's eyes and the panel moves a
// player makes.
#include <vector>

#include "General/TouchableSprite.h"
#include "LevelFixture.h"
#include "engine/Sprite.h"
#include "support/bots/RemPathBot.h"

namespace rempath {

// Where the grid lies: its left and top edges are 477 and 316 units from the
// window centre, its cells 106 units wide.
constexpr float kGridLeft = 568 - 477;
constexpr float kGridTop = 320 + 316;
constexpr float kPitch = 106;
constexpr double kFrame = test::GameDriver::kFrame;

class RemPathTest : public levels::LevelFixture<test::RemPathBot, 1> {
  protected:
    // Open, start round 1 and watch its demonstration to the end.
    void openAndWatch() {
        open();
        ASSERT_TRUE(bot.startWithTriangle());
        ASSERT_TRUE(bot.watchDemonstration());
        game.frames(1);
    }

    const std::vector<eng::Vec2>& cells() const { return bot.seen().cells; }

    // Waits until a node is shown, fully opaque and still.
    bool waitAtRest(const eng::Node* node, double maxSeconds = 6) {
        return test::waitAtRest(game, node, maxSeconds);
    }
    bool pressButton(int index) { return test::pressPanelButton(game, index, 6); }
    // The wrong box has faded in over a cell and the panel offers Restart.
    bool failedAt(eng::Vec2 at) {
        if (!game.runUntil([&] { return bot.shownWrongBox() && bot.shownWrongBox()->getOpacity() == 255; },
                           1))
            return false;
        return test::GameDriver::screenCentre(bot.shownWrongBox()) == at;
    }
    // A grid cell's centre as the wrong box marks it (column from the left, row from the top).
    static eng::Vec2 wrongMark(int column, int row) {
        return {kGridLeft + 51 + kPitch * static_cast<float>(column),
                kGridTop - 51 - kPitch * static_cast<float>(row)};
    }
    // A cell next to `cell` that the path does not use, or false.
    bool freeNeighbour(eng::Vec2 cell, eng::Vec2& out) const {
        const eng::Vec2 steps[4] = {{kPitch, 0}, {-kPitch, 0}, {0, kPitch}, {0, -kPitch}};
        for (eng::Vec2 s : steps) {
            const eng::Vec2 c = cell + s;
            if (c.x < kGridLeft || c.x > kGridLeft + 9 * kPitch || c.y > kGridTop ||
                c.y < kGridTop - 6 * kPitch)
                continue;
            bool used = false;
            for (eng::Vec2 p : cells())
                if ((p - c).length() < 20)
                    used = true;
            if (!used) {
                out = c;
                return true;
            }
        }
        return false;
    }
    // The wrong box's mark for the grid cell around a point.
    static eng::Vec2 markFor(eng::Vec2 p) {
        const int column = static_cast<int>((p.x - kGridLeft) / kPitch);
        const int row = static_cast<int>((kGridTop - p.y) / kPitch);
        return wrongMark(column, row);
    }
};

} // namespace rempath
