/*
 * Finds the missing box of a pattern by comparing remembered screen positions with the boxes that
 * come back. The steps run in a fixed order, each stopping the round on failure: watchPattern
 * fills m_pattern, waitForReturn uses its size, findGap sets m_gap and tapGap taps there. Sounds
 * mark when each of the two waiting phases begins.
 */
#include "support/bots/DisappearedBot.h"

#include <algorithm>
#include <string>

#include "engine/Sprite.h"

namespace test {

namespace {
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGreen{0, 200, 0};

bool isBox(const eng::Node* n) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    if (!s || !s->frame())
        return false;
    // Only the start of the frame name is tested, so boxes of different sizes all match.
    const std::string& name = s->frame()->name;
    return name.rfind("whitebox_", 0) == 0 && GameDriver::isShown(s);
}

bool near(eng::Vec2 a, eng::Vec2 b) {
    // Less than one unit apart counts as the same place, which absorbs small rounding differences.
    return (a - b).length() < 1;
}
} // namespace

std::vector<eng::Node*> DisappearedBot::shownRedBoxes() const {
    return m_game.findAll([](eng::Node* n) { return isBox(n) && n->getColor() == kRed; });
}

eng::Node* DisappearedBot::greenBoxAt(eng::Vec2 place) const {
    return m_game.find([&](eng::Node* n) {
        return isBox(n) && n->getColor() == kGreen && near(GameDriver::screenCentre(n), place);
    });
}

bool DisappearedBot::watchPattern(double maxSeconds) {
    m_pattern.clear();
    // The count is taken before waiting, so a sound from an earlier round does not start this one.
    const int heard = m_game.audio().effectCount("red_dot.mp3");
    if (!m_game.runUntil([&] { return m_game.audio().effectCount("red_dot.mp3") > heard; }, maxSeconds))
        return false;
    return m_game.runUntil(
        [&] {
            bool fading = false;
            for (eng::Node* b : shownRedBoxes()) {
                // Only fully opaque boxes are recorded; a fading one instead signals that the
                // pattern is ending.
                if (b->getOpacity() < 255) {
                    fading = true;
                    continue;
                }
                const eng::Vec2 at = GameDriver::screenCentre(b);
                if (std::none_of(m_pattern.begin(), m_pattern.end(),
                                 [&](eng::Vec2 p) { return near(p, at); }))
                    m_pattern.push_back(at);
            }
            // Fading alone is not enough: with nothing recorded yet, the watch goes on.
            return fading && !m_pattern.empty();
        },
        maxSeconds);
}

bool DisappearedBot::waitForReturn(double maxSeconds) {
    const int heard = m_game.audio().effectCount("beep1.mp3");
    if (!m_game.runUntil([&] { return m_game.audio().effectCount("beep1.mp3") > heard; }, maxSeconds))
        return false;
    return m_game.runUntil(
        [&] {
            const auto boxes = shownRedBoxes();
            // One box stays away, so a pattern of 5 is complete again at 4. Adding 1 on the left
            // avoids subtracting from an unsigned size.
            return boxes.size() + 1 == m_pattern.size() &&
                   std::all_of(boxes.begin(), boxes.end(),
                               [](eng::Node* b) { return b->getOpacity() == 255; });
        },
        maxSeconds);
}

bool DisappearedBot::findGap() {
    const auto boxes = shownRedBoxes();
    int gaps = 0;
    // A place is a gap when no red box stands near it. With several gaps m_gap holds the last one,
    // but the result is false and playRound does not tap it.
    for (eng::Vec2 p : m_pattern)
        if (std::none_of(boxes.begin(), boxes.end(),
                         [&](eng::Node* b) { return near(GameDriver::screenCentre(b), p); })) {
            m_gap = p;
            ++gaps;
        }
    return gaps == 1;
}

bool DisappearedBot::tapGap() {
    m_game.tap(m_gap);
    return m_game.runUntil([&] { return greenBoxAt(m_gap) != nullptr; }, 0.5);
}

bool DisappearedBot::playRound() {
    return watchPattern() && waitForReturn() && findGap() && tapGap();
}

} // namespace test
