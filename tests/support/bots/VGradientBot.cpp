/*
 * Reads the zone and the line from the scene each frame and turns the line's climb into one tap.
 * playRound chains the steps, each needing the one before: waitForRise, stopAt, waitForGreen. The
 * height methods answer NaN when their node is missing, and ordering comparisons with NaN are
 * false, so a height that was never seen cannot set off a tap.
 */
#include "support/bots/VGradientBot.h"

#include <cmath>

#include "support/bots/ScreenEyes.h"

namespace test {

namespace {
constexpr eng::Color3 kGreen{0, 200, 0};
} // namespace

eng::Sprite* VGradientBot::zone() const {
    return shownPicture(m_game, "whitestrip_1136x200_s.png");
}

float VGradientBot::zoneCentre() const {
    const eng::Sprite* z = zone();
    return z ? GameDriver::screenCentre(z).y : NAN;
}

float VGradientBot::zoneReach() const {
    const eng::Sprite* z = zone();
    return z ? GameDriver::screenRect(z).size.height / 2 : NAN;
}

// Matched by type and exact window size; it need not be shown, so lineHeight() gives a height even
// for a hidden line.
eng::GradientLayer* VGradientBot::gradient() const {
    const eng::Size win = m_game.windowSize();
    return dynamic_cast<eng::GradientLayer*>(m_game.find([&](eng::Node* n) {
        return dynamic_cast<eng::GradientLayer*>(n) && n->getContentSize().width == win.width &&
               n->getContentSize().height == win.height;
    }));
}

float VGradientBot::lineHeight() const {
    const eng::GradientLayer* g = gradient();
    return g ? GameDriver::screenRect(g).maxY() : NAN;
}

bool VGradientBot::lineShown() const {
    const eng::GradientLayer* g = gradient();
    return g && GameDriver::isShown(g);
}

bool VGradientBot::waitForRise(double maxSeconds) {
    float last = NAN;
    int climbing = 0;
    return m_game.runUntil(
        [&] {
            const eng::GradientLayer* g = gradient();
            const float y = lineHeight();
            // The first look compares with NaN and never counts, so two climbs in a row take three
            // looks.
            const bool rising =
                g && lineShown() && g->getOpacity() == 255 && y > last && y < m_game.windowSize().height / 4;
            climbing = rising ? climbing + 1 : 0;
            last = y;
            return climbing >= 2;
        },
        maxSeconds);
}

bool VGradientBot::stopAt(float offset, double maxSeconds) {
    const float target = zoneCentre() + offset;
    if (std::isnan(target))
        return false;
    // It reckons only from a line it has seen.
    float seen = lineShown() ? lineHeight() : NAN;
    int framesUnseen = 0;
    const double end = m_game.now() + maxSeconds;
    while (m_game.now() < end) {
        m_game.frames(1);
        float reckoned;
        if (lineShown()) {
            const float y = lineHeight();
            if (y > seen)
                m_speed = y - seen;
            seen = y;
            framesUnseen = 0;
            reckoned = y;
        } else {
            // Last seen at 300 with speed 4, the third unseen frame gives 300 + 4 * 3 = 312.
            reckoned = seen + m_speed * static_cast<float>(++framesUnseen);
        }
        // The finger lands before the next frame moves the line on: tap on
        // the frame the line is nearest the aim.
        if (m_speed > 0 && reckoned >= target - m_speed / 2 && reckoned < target + m_speed / 2) {
            // The window is one step wide and half open, so a steady climb enters it on one frame:
            // speed 4 and target 360 accept 358 up to, but not including, 362.
            m_tappedAt = reckoned;
            tap();
            return true;
        }
    }
    return false;
}

bool VGradientBot::waitForGreen(double maxSeconds) {
    return m_game.runUntil(
        [&] {
            const eng::GradientLayer* g = gradient();
            return g && lineShown() && g->endColor() == kGreen;
        },
        maxSeconds);
}

bool VGradientBot::playRound() {
    return waitForRise() && stopAt(0) && waitForGreen();
}

void VGradientBot::tap() {
    m_game.tap({m_game.windowSize().width / 2, 40});
}

} // namespace test
