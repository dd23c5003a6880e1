#include "support/bots/ThimblesBot.h"

#include "General/AnimatedSprite.h"
#include "engine/Sprite.h"

namespace test {

namespace {
constexpr const char* kBoxImage = "whitebox_102x102_s.png";
constexpr const char* kGlowImage = "greenbox_102x102_glow.png";
// Neighbouring cells are 106 apart and no box moves more than about 30 in a
// frame, so the followed box is always the one within half a cell.
constexpr float kSameBox = 53;

bool showsImage(const eng::Node* n, const char* image) {
    auto* s = dynamic_cast<const eng::Sprite*>(n);
    return s && s->frame() && s->frame()->name == image && GameDriver::isShown(s);
}
} // namespace

std::vector<eng::Node*> ThimblesBot::shownBoxes() const {
    return m_game.findAll([](eng::Node* n) { return showsImage(n, kBoxImage); });
}

eng::Node* ThimblesBot::glow() const {
    return m_game.find([](eng::Node* n) { return showsImage(n, kGlowImage); });
}

bool ThimblesBot::goShowing() const {
    return m_game.find([](eng::Node* n) {
        return dynamic_cast<AnimatedSprite*>(n) && GameDriver::isShown(n);
    }) != nullptr;
}

bool ThimblesBot::watchFlash(double maxSeconds) {
    // A glow left from the round before (the found box) must go first.
    if (!m_game.runUntil([&] { return glow() == nullptr; }, maxSeconds))
        return false;
    if (!m_game.runUntil([&] { return glow() != nullptr; }, maxSeconds))
        return false;
    m_flash = m_target = GameDriver::screenCentre(glow());
    return true;
}

bool ThimblesBot::followFrame() {
    eng::Node* nearest = nullptr;
    float best = kSameBox;
    for (eng::Node* b : shownBoxes()) {
        const float d = (GameDriver::screenCentre(b) - m_target).length();
        if (d < best) {
            best = d;
            nearest = b;
        }
    }
    // While the box is hidden under the flash nothing stands there.
    if (nearest)
        m_target = GameDriver::screenCentre(nearest);
    return goShowing();
}

bool ThimblesBot::followShuffle(double maxSeconds) {
    return m_game.runUntil([&] { return followFrame(); }, maxSeconds);
}

void ThimblesBot::followFor(double seconds) {
    const double end = m_game.now() + seconds;
    m_game.runUntil(
        [&] {
            followFrame();
            return m_game.now() >= end;
        },
        seconds + 1);
}

bool ThimblesBot::tapTarget() {
    m_game.tap(m_target);
    return m_game.runUntil(
        [&] {
            eng::Node* g = glow();
            return g && (GameDriver::screenCentre(g) - m_target).length() < 1;
        },
        0.5);
}

bool ThimblesBot::tapOther() {
    for (eng::Node* b : shownBoxes()) {
        const eng::Vec2 at = GameDriver::screenCentre(b);
        if ((at - m_target).length() > kSameBox) {
            m_game.tap(at);
            return true;
        }
    }
    return false;
}

bool ThimblesBot::playRound() {
    return watchFlash() && followShuffle() && tapTarget();
}

} // namespace test
