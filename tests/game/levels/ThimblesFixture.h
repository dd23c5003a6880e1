#pragma once
// Level 2 opened on a fresh record (or at a saved round), with the bot's
// eyes and a few helpers that look at the boxes the way a test may: by the
// node, which a player could not tell apart.
#include <algorithm>
#include <cmath>
#include <vector>

#include "General/TouchableSprite.h"
#include "General/VVTouchableSprite.h"
#include "LevelFixture.h"
#include "support/bots/ThimblesBot.h"

namespace thimbles {

class ThimblesTest : public levels::LevelFixture<test::ThimblesBot, 2> {
  protected:
    static constexpr float kCell = 106;

    // The boxes standing on the screen, shown or not (every box of the round).
    std::vector<VVTouchableSprite*> roundBoxes() const {
        std::vector<VVTouchableSprite*> out;
        for (VVTouchableSprite* b : game.findAllOfType<VVTouchableSprite>())
            if (b->getOpacity() == 255 && (b->Node::isVisible() || b == hiddenUnderFlash()))
                out.push_back(b);
        return out;
    }
    // The box the flash stands in for while it shows (hidden below it).
    VVTouchableSprite* hiddenUnderFlash() const {
        const eng::Node* g = bot.glow();
        if (!g)
            return nullptr;
        for (VVTouchableSprite* b : game.findAllOfType<VVTouchableSprite>())
            if (!b->Node::isVisible() &&
                (test::GameDriver::screenCentre(b) - test::GameDriver::screenCentre(g)).length() < 0.5f)
                return b;
        return nullptr;
    }
    // The cell (column, row) a screen point lies on, and whether it lies
    // there exactly.
    eng::Vec2 centre() const { return {game.windowSize().width / 2, game.windowSize().height / 2}; }
    eng::Vec2 cellOf(eng::Vec2 p) const {
        return {4 + (p.x - centre().x) / kCell, 2.5f + (p.y - centre().y) / kCell};
    }
    bool exactlyOnCell(eng::Vec2 p) const {
        const eng::Vec2 c = cellOf(p);
        return c.x == std::round(c.x) && c.y == std::round(c.y);
    }
    eng::Vec2 pointOf(int cx, int cy) const {
        return {centre().x + static_cast<float>(cx - 4) * kCell,
                centre().y + (static_cast<float>(cy) - 2.5f) * kCell};
    }
    // When the last music of the shuffle began, or -1.
    double lastMusicStart() {
        double at = -1;
        for (const eng::SoundEvent& e : game.audio().events())
            if (e.what == "music" && e.file == "music_levels1.mp3")
                at = e.time;
        return at;
    }
    int musicStarts() {
        int n = 0;
        for (const eng::SoundEvent& e : game.audio().events())
            n += e.what == "music" && e.file == "music_levels1.mp3" ? 1 : 0;
        return n;
    }
};

} // namespace thimbles
