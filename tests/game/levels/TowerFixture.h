#pragma once
// Level 9 opened on a fresh record (or on one a test prepares first), with
// the tower bot's eyes and hands, and the frame's clock as the player hears
// it count its last seconds.
#include <cmath>
#include <functional>
#include <vector>

#include "LevelFixture.h"
#include "Levels/TowerLevel.h"
#include "engine/Sprite.h"
#include "support/bots/TowerBot.h"

namespace tower {

class TowerTest : public levels::LevelFixture<test::TowerBot, 9> {
  protected:
    static constexpr float kBlock = 82;
    // The top edge of the tower once it has stepped down.
    static constexpr float kTowerTop = TowerLevel::kBaseY + kBlock / 2;

    int timerTicks() { return game.audio().effectCount("timer.mp3"); }
    // The shown blocks of the tower whose centre is at this height.
    std::vector<eng::Node*> towerBlocksAt(float y) const {
        std::vector<eng::Node*> out;
        for (eng::Node* b : bot.towerBlocks())
            if (std::fabs(test::GameDriver::screenCentre(b).y - y) < 0.5f)
                out.push_back(b);
        return out;
    }
    // Every node of the scene drawing this image, on the screen or not.
    size_t nodesOf(const char* image) const {
        return game
            .findAll([&](eng::Node* n) {
                auto* s = dynamic_cast<eng::Sprite*>(n);
                return s && s->frame() && s->frame()->name == image;
            })
            .size();
    }
    // Taps when the sweeping row has at least `blocks` blocks over the
    // tower's top, within the seconds given; false if it never did.
    bool tapWhenOver(int blocks, double maxSeconds) {
        const double end = game.now() + maxSeconds;
        while (game.now() < end) {
            const eng::Rect row = bot.topRowRect();
            const eng::Rect top = bot.towerTop();
            // A row at the sweep line, not one on its way down.
            if (row.size.width > 0 && top.size.width > 0 && row.midY() == game.windowSize().height - 125) {
                const float overlap = std::min(row.maxX(), top.maxX()) - std::max(row.minX(), top.minX());
                if (overlap >= blocks * kBlock + 5) {
                    game.tap({game.windowSize().width / 2, 100});
                    return true;
                }
            }
            game.frames(1);
        }
        return false;
    }
};

} // namespace tower
