/*
 * Turns a stream of coloured things into two counts and types them on the on-screen keys. watch
 * clears the counts and calls the subclass's look on each check until the red question is ready;
 * answer then types red, waits for the green question and types green. The counts live in m_red
 * and m_green, so watch has to come before answer.
 */
#include "support/bots/ColourCountBot.h"

#include <utility>

#include "General/TouchableSprite.h"
#include "engine/BitmapLabel.h"

namespace test {

namespace {
constexpr eng::Color3 kGrey{160, 160, 160};
} // namespace

ColourCountBot::ColourCountBot(GameDriver& game, std::string redQuestion, std::string greenQuestion)
    : LevelBot(game), m_redQuestion(std::move(redQuestion)), m_greenQuestion(std::move(greenQuestion)) {}

// The search goes by the digit's label and returns its parent, the key itself. Both must be fully
// opaque, so a key still fading in gives null.
eng::Node* ColourCountBot::key(int digit) const {
    const std::string text = std::to_string(digit);
    eng::Node* label = m_game.find([&](eng::Node* n) {
        auto* key = dynamic_cast<TouchableSprite*>(n->parent());
        return key && GameDriver::textOf(n) == text &&
               key->getNormalTextureName() == "whitebox_102x102_s.png" && GameDriver::isShown(key) &&
               key->getOpacity() == 255 && n->getOpacity() == 255;
    });
    return label ? label->parent() : nullptr;
}

bool ColourCountBot::keysIdle() const {
    for (int d = 0; d <= 9; ++d) {
        const eng::Node* k = key(d);
        if (!k || k->getColor() != kGrey)
            return false;
    }
    return true;
}

bool ColourCountBot::questionShown(const std::string& text) const {
    const eng::Node* label = m_game.findText(text);
    return label && GameDriver::isShown(label) && label->getOpacity() == 255;
}

void ColourCountBot::typeNumber(int value) {
    // Digits go from left to right: 12 taps 1, then 2. A key that is not fully in is skipped
    // without notice, so callers wait for keysIdle first.
    for (char c : std::to_string(value))
        if (eng::Node* k = key(c - '0'))
            m_game.tap(GameDriver::screenCentre(k));
}

bool ColourCountBot::watch(double maxSeconds) {
    m_red = 0;
    m_green = 0;
    m_order.clear();
    startCounting();
    return m_game.runUntil(
        [&] {
            // Looking comes before the test, so things seen in the last frame are still counted.
            look();
            return questionShown(m_redQuestion) && keysIdle();
        },
        maxSeconds);
}

bool ColourCountBot::answer() {
    const int won = roundsWon();
    ++m_roundsPlayed;
    // Rounds count from 1, so the default of -1 never matches.
    if (m_roundsPlayed == m_miscount) {
        typeNumber(m_red + 1);
        return true;
    }
    typeNumber(m_red);
    if (!m_game.runUntil([&] { return questionShown(m_greenQuestion) && keysIdle(); }, 5))
        return false;
    typeNumber(m_green);
    return waitForRoundWon(won, 5);
}

bool ColourCountBot::playRound() {
    return watch() && answer();
}

} // namespace test
