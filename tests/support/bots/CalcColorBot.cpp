/*
 * Counts red and green boxes by watching them fall: a box is passed to countSeen the first time
 * its centre is lower than at the previous look. startCounting empties both records, so heights
 * and counted boxes from one round do not carry over into the next.
 */
#include "support/bots/CalcColorBot.h"

#include "General/TouchableSprite.h"
#include "engine/Sprite.h"

namespace test {

namespace {
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGreen{0, 200, 0};
} // namespace

CalcColorBot::CalcColorBot(GameDriver& game)
    : ColourCountBot(game, "How many red boxes have you seen?", "How many green boxes have you seen?") {}

std::vector<eng::Node*> CalcColorBot::boxesInSight() const {
    return m_game.findAll([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && !dynamic_cast<TouchableSprite*>(n) && s->frame() &&
               s->frame()->name == "whitebox_102x102_s.png" && GameDriver::isShown(s) &&
               (s->getColor() == kRed || s->getColor() == kGreen);
    });
}

void CalcColorBot::startCounting() {
    m_lastY.clear();
    m_counted.clear();
}

void CalcColorBot::look() {
    std::map<eng::Node*, float> now;
    for (eng::Node* box : boxesInSight()) {
        const float y = GameDriver::screenCentre(box).y;
        auto last = m_lastY.find(box);
        if (last != m_lastY.end() && y < last->second && m_counted.insert(box).second)
            countSeen(box->getColor() == kGreen);
        now[box] = y;
    }
    // Replacing the whole map drops boxes that went out of sight; one that comes back needs two
    // fresh looks before it can be seen falling.
    m_lastY = std::move(now);
}

} // namespace test
