/*
 * Finds two bars, their bands and their buttons on the screen, and presses each button so that its
 * bar's end stops at a chosen point of the band. A round first waits until an end moves forward,
 * then samples both ends, takes each one's speed from two successive sights and presses ahead of
 * time. A Bar value picks the node to look for and also indexes the per-bar arrays.
 */
#include "support/bots/LineRunBot.h"

#include <cmath>

#include "General/TouchableSprite.h"
#include "engine/Sprite.h"

namespace test {

namespace {
constexpr eng::Color3 kRedColour{255, 0, 0};
constexpr eng::Color3 kGreenColour{0, 200, 0};

eng::Node* shown(const GameDriver& game, const char* image, const std::function<bool(eng::Node*)>& also) {
    return game.find([&](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name == image && GameDriver::isShown(s) && also(s);
    });
}

// Both bars share one image, and so do both bands, so the shape on the screen tells them apart. A
// square counts as standing.
bool lying(const eng::Node* n) {
    const eng::Rect r = GameDriver::screenRect(n);
    return r.size.width > r.size.height;
}
} // namespace

// --- eyes ----------------------------------------------------------------------------------

eng::Node* LineRunBot::bar(Bar which) const {
    // The red bar lies across the screen, the green one stands up.
    return shown(m_game, "whitestrip_1136x40_s.png",
                 [&](eng::Node* n) { return lying(n) == (which == kRed); });
}

// A band crosses its bar, so the test is the reverse of the one in bar(): the red band stands, the
// green one lies.
eng::Node* LineRunBot::band(Bar which) const {
    return shown(m_game, "whitestrip_1136x200_s.png",
                 [&](eng::Node* n) { return lying(n) == (which == kGreen); });
}

eng::Node* LineRunBot::button(Bar which) const {
    const eng::Color3 colour = which == kRed ? kRedColour : kGreenColour;
    return m_game.find([&](eng::Node* n) {
        auto* b = dynamic_cast<TouchableSprite*>(n);
        return b && b->frame() && b->frame()->name == "whitebox_102x102_s.png" && b->getColor() == colour &&
               GameDriver::isShown(b);
    });
}

float LineRunBot::leadingEnd(Bar which) const {
    const eng::Node* b = bar(which);
    // NAN makes every later comparison false, so a bar that is not shown counts neither as moving
    // nor as due.
    if (!b)
        return NAN;
    const eng::Rect r = GameDriver::screenRect(b);
    return which == kRed ? r.maxX() : r.maxY();
}

float LineRunBot::bandNear(Bar which) const {
    const eng::Rect r = GameDriver::screenRect(band(which));
    return which == kRed ? r.minX() : r.minY();
}

float LineRunBot::bandFar(Bar which) const {
    const eng::Rect r = GameDriver::screenRect(band(which));
    return which == kRed ? r.maxX() : r.maxY();
}

// --- moves ---------------------------------------------------------------------------------

bool LineRunBot::waitForRun(double maxSeconds) {
    float last[2] = {leadingEnd(kRed), leadingEnd(kGreen)};
    return m_game.runUntil(
        [&] {
            bool moved = false;
            for (Bar b : {kRed, kGreen}) {
                const float now = leadingEnd(b);
                // Only forward movement since the last check counts. A bar that has just appeared
                // has NAN as its last place, so its first sight is merely noted.
                moved = moved || now > last[b];
                last[b] = now;
            }
            return moved;
        },
        maxSeconds);
}

bool LineRunBot::stopBoth(float redOffset, float greenOffset, double maxSeconds) {
    const float offset[2] = {redOffset, greenOffset};
    float last[2] = {leadingEnd(kRed), leadingEnd(kGreen)};
    bool pressed[2] = {false, false};
    const int errors = m_game.audio().effectCount("error.mp3");
    const double end = m_game.now() + maxSeconds;
    while (m_game.now() < end && !(pressed[kRed] && pressed[kGreen])) {
        if (m_game.audio().effectCount("error.mp3") > errors)
            return false;
        bool due[2] = {false, false};
        for (Bar b : {kRed, kGreen}) {
            const float now = leadingEnd(b);
            const float v = now - last[b];
            last[b] = now;
            // Written as !(v > 0) rather than v <= 0 so that a NAN speed is skipped too.
            if (pressed[b] || !(v > 0))
                continue;
            m_speed[b] = v;
            // The finger comes down a frame after this sight and the button
            // answers as the touch is taken, before the bar moves again: the
            // end will have run on by v.
            const float reached = now + v;
            const float aim = (bandNear(b) + bandFar(b)) / 2 + offset[b];
            // Half a step early keeps the stop within v / 2 of the aim. With aim 500 and v 6, an
            // end seen at 490 would reach 496 and waits; seen next at 496 it would reach 502 and
            // is due.
            due[b] = reached >= aim - v / 2;
        }
        if (!due[kRed] && !due[kGreen]) {
            m_game.frames(1);
            continue;
        }
        m_game.frames(1);
        // A finger for each button that is due; the second comes down a
        // frame after the first.
        for (Bar b : {kRed, kGreen})
            if (due[b]) {
                m_game.press(GameDriver::screenCentre(button(b)), b);
                pressed[b] = true;
            }
        // The button's answer.
        m_game.frames(1);
        for (Bar b : {kRed, kGreen})
            if (due[b]) {
                m_stoppedAt[b] = leadingEnd(b);
                m_game.release(GameDriver::screenCentre(button(b)), b);
            }
        // Frames have passed since the last sight; without new starting points the next v would
        // span several frames and the press would come too early.
        last[kRed] = leadingEnd(kRed);
        last[kGreen] = leadingEnd(kGreen);
    }
    return pressed[kRed] && pressed[kGreen] && m_game.audio().effectCount("error.mp3") == errors;
}

bool LineRunBot::playRound() {
    // Counted before the wait, so that only a win sounded after this point ends the round.
    const int won = roundsWon();
    return waitForRun(15) && stopBoth() && waitForRoundWon(won, 5);
}

} // namespace test
