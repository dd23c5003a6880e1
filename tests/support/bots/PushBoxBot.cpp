/*
 * Looks the box and the window up again on every frame, by picture name, and compares their screen
 * rectangles. A round needs its steps in this order: seen jumps prove the box is travelling, the
 * next frame of entry triggers the tap, and after the box has come to rest one more look decides
 * whether it lies inside. A step that returns false ends the round without running the later ones.
 */
#include "support/bots/PushBoxBot.h"

#include <cmath>

#include "support/bots/FrameMoves.h"
#include "support/bots/ScreenEyes.h"

namespace test {

namespace {
constexpr eng::Color3 kRed{255, 0, 0};

// Touching edges count as inside, since all four comparisons accept equality.
bool inside(const eng::Rect& in, const eng::Rect& outer) {
    return in.minX() >= outer.minX() && in.maxX() <= outer.maxX() && in.minY() >= outer.minY() &&
           in.maxY() <= outer.maxY();
}
} // namespace

eng::Sprite* PushBoxBot::box() const {
    return shownPicture(m_game, "whitebox_102x102_s.png");
}

TouchableSprite* PushBoxBot::window() const {
    // rfind with position 0 matches only at the start of the name, so it is a prefix test.
    for (TouchableSprite* t : m_game.findAllOfType<TouchableSprite>())
        if (t->getNormalTextureName().rfind("level_6-plashka", 0) == 0 && GameDriver::isShown(t))
            return t;
    return nullptr;
}

bool PushBoxBot::boxInWindow() const {
    const eng::Sprite* b = box();
    const TouchableSprite* w = window();
    return b && w && inside(GameDriver::screenRect(b), GameDriver::screenRect(w));
}

bool PushBoxBot::waitForJumps(double maxSeconds) {
    // A jump is one step of 106 along a side; two of them close together
    // (not the box set on its corner for a new round, a second before it
    // starts) mean it is on its way.
    eng::Vec2 last(NAN, NAN);
    double lastJump = -1;
    return m_game.runUntil(
        [&] {
            const eng::Sprite* b = box();
            if (!b || b->getColor() != kRed) {
                last = eng::Vec2(NAN, NAN);
                return false;
            }
            const eng::Vec2 at = GameDriver::screenCentre(b);
            const float moved = std::fabs(at.x - last.x) + std::fabs(at.y - last.y);
            last = at;
            // The first sighting after a reset gives NaN, which differs from 106, so it is no
            // jump. Going from x 200 to 306 at the same y gives exactly 106 and is one.
            if (moved != 106)
                return false;
            const bool onItsWay = lastJump >= 0 && m_game.now() - lastJump < 0.3;
            lastJump = m_game.now();
            return onItsWay;
        },
        maxSeconds);
}

bool PushBoxBot::waitForEntry(double maxSeconds) {
    // A box already inside at the call must leave and come back before it counts as entering.
    bool wasInside = boxInWindow();
    return m_game.runUntil(
        [&] {
            const bool in = boxInWindow();
            const bool entered = in && !wasInside;
            wasInside = in;
            return entered;
        },
        maxSeconds);
}

bool PushBoxBot::pushInWindow(double maxSeconds) {
    if (!waitForEntry(maxSeconds))
        return false;
    tap();
    return true;
}

bool PushBoxBot::waitForStop(double maxSeconds) {
    return waitAtRest(m_game, box(), maxSeconds);
}

void PushBoxBot::tap() {
    m_game.tap({m_game.windowSize().width / 2, 40});
}

bool PushBoxBot::playRound() {
    return waitForJumps() && pushInWindow() && waitForStop() && boxInWindow();
}

} // namespace test
