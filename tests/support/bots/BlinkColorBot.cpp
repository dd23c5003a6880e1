/*
 * Counts the flashes of one big square by comparing each look with the one before: only a change
 * from dark to lit is passed to countSeen. The flag it hands over is whether the colour is exactly
 * kGreen, so a flash of another colour is counted as not green.
 */
#include "support/bots/BlinkColorBot.h"

#include "engine/Sprite.h"

namespace test {

namespace {
constexpr eng::Color3 kGreen{0, 200, 0};
} // namespace

BlinkColorBot::BlinkColorBot(GameDriver& game)
    : ColourCountBot(game, "How many red squares have you seen?", "How many green squares have you seen?") {}

eng::Node* BlinkColorBot::square() const {
    return m_game.find([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name == "whitebox_314x314_s.png" && n->isRunning();
    });
}

bool BlinkColorBot::flashing() const {
    const eng::Node* s = square();
    // Opacity must be exactly 255, so a square that is still fading in or out reads as dark.
    if (!s || !GameDriver::isShown(s) || s->getOpacity() != 255)
        return false;
    for (const auto& child : s->children())
        if (GameDriver::isShown(child.get()))
            return false;
    return true;
}

void BlinkColorBot::startCounting() {
    // A square already lit when it starts watching (a round being
    // restarted) is no new flash.
    m_wasLit = true;
}

void BlinkColorBot::look() {
    const bool lit = flashing();
    if (lit && !m_wasLit)
        countSeen(square()->getColor() == kGreen);
    m_wasLit = lit;
}

} // namespace test
