#include "support/bots/BoxRunBot.h"

#include <cmath>

#include "General/TouchableSprite.h"
#include "engine/Sprite.h"
#include "support/bots/FrameMoves.h"
#include "support/bots/ScreenEyes.h"

namespace test {

namespace {
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGreen{0, 200, 0};

// A shown picture that is not a touchable widget (the box, not a key).
eng::Node* shownImage(const GameDriver& game, const std::string& image,
                      const std::function<bool(const eng::Sprite*)>& also) {
    return shownPicture(game, image, [&](const eng::Sprite* s) {
        return !dynamic_cast<const TouchableSprite*>(s) && also(s);
    });
}
} // namespace

eng::Node* BoxRunBot::box() const {
    return shownImage(m_game, "whitebox_102x102_s.png",
                      [](const eng::Sprite* n) { return n->getOpacity() == 255; });
}

eng::Node* BoxRunBot::platform() const {
    return shownImage(m_game, "grey_strip.png", [](const eng::Sprite*) { return true; });
}

eng::Node* BoxRunBot::ghost() const {
    return shownImage(m_game, "whitebox_102x102_s.png",
                      [](const eng::Sprite* n) { return n->getOpacity() < 255; });
}

bool BoxRunBot::waitForFlight(double maxSeconds) {
    float lastX = NAN;
    int moving = 0;
    return m_game.runUntil(
        [&] {
            eng::Node* b = box();
            if (!b || b->getColor() != kRed) {
                moving = 0;
                lastX = NAN;
                return false;
            }
            const float x = GameDriver::screenCentre(b).x;
            moving = x > lastX ? moving + 1 : 0;
            lastX = x;
            return moving >= 2;
        },
        maxSeconds);
}

bool BoxRunBot::dropAt(float offset, double maxSeconds) {
    eng::Node* plat = platform();
    if (!plat)
        return false;
    const float target = GameDriver::screenCentre(plat).x + offset;
    float lastX = NAN;
    const double end = m_game.now() + maxSeconds;
    while (m_game.now() < end) {
        eng::Node* b = box();
        if (!b)
            return false;
        const float x = GameDriver::screenCentre(b).x;
        const float v = x - lastX;
        lastX = x;
        // v is NaN on the first look and negative where the box wraps round.
        if (v > 0) {
            m_speed = v;
            // The finger comes down a frame after this sight, when the box
            // has moved on by v: tap if that is the frame nearest the aim.
            const float reached = x + v;
            if (reached >= target - v / 2 && reached < target + v / 2) {
                m_game.frames(1);
                m_droppedAt = GameDriver::screenCentre(b);
                const eng::Vec2 anywhere(m_game.windowSize().width / 2, m_game.windowSize().height / 2 - 200);
                m_game.tap(anywhere);
                return true;
            }
        }
        m_game.frames(1);
    }
    return false;
}

bool BoxRunBot::waitForGreen(double maxSeconds) {
    return m_game.runUntil(
        [&] {
            eng::Node* b = box();
            return b && b->getColor() == kGreen;
        },
        maxSeconds);
}

bool BoxRunBot::playRound() {
    return waitForFlight() && dropAt(0) && waitForGreen();
}

} // namespace test
