/*
 * Builds a map from each number to the place where its box stood, then answers by tapping those
 * places in rising order. Places are remembered instead of nodes, and boxAt finds the box standing
 * there when its turn comes. numberOn is strict and serves reading, while numberShows also accepts
 * a fading label and serves to tell when numbers have gone or returned.
 */
#include "support/bots/RemSeqBot.h"

#include <cstdlib>

#include "engine/Sprite.h"

namespace test {

namespace {
constexpr const char* kBoxImage = "whitebox_114x114_s.png";

// The label written on a box (the text node lying on it).
const eng::Node* labelOn(const eng::Node* box) {
    // Only direct children are searched, and the first with some text wins.
    for (const auto& child : box->children())
        if (!GameDriver::textOf(child.get()).empty())
            return child.get();
    return nullptr;
}
} // namespace

std::vector<eng::Node*> RemSeqBot::shownBoxes() const {
    return m_game.findAll([](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        return s && s->frame() && s->frame()->name == kBoxImage && GameDriver::isShown(s);
    });
}

int RemSeqBot::numberOn(const eng::Node* box) const {
    const eng::Node* label = labelOn(box);
    // A half-faded label reads as 0, the same value atoi gives for text that does not begin with a
    // number.
    if (!label || !GameDriver::isShown(label) || label->getOpacity() != 255)
        return 0;
    return std::atoi(GameDriver::textOf(label).c_str());
}

bool RemSeqBot::numberShows(const eng::Node* box) const {
    const eng::Node* label = labelOn(box);
    return label && GameDriver::isShown(label);
}

eng::Node* RemSeqBot::boxAt(eng::Vec2 place) const {
    for (eng::Node* b : shownBoxes())
        if ((GameDriver::screenCentre(b) - place).length() < 1)
            return b;
    return nullptr;
}

bool RemSeqBot::watchDemonstration(double maxSeconds) {
    m_seen.clear();
    // The first box pops up with its sound.
    const int heard = m_game.audio().effectCount("red_dot.mp3");
    if (!m_game.runUntil([&] { return m_game.audio().effectCount("red_dot.mp3") > heard; }, maxSeconds))
        return false;
    return m_game.runUntil(
        [&] {
            bool anyNumber = false;
            for (eng::Node* b : shownBoxes()) {
                // The entry is rewritten on each frame the number is readable, so the last place
                // seen is kept.
                if (const int n = numberOn(b))
                    m_seen[n] = GameDriver::screenCentre(b);
                anyNumber = anyNumber || numberShows(b);
            }
            // At least one number must have been read, or the moment before the first label shows
            // would end the watch.
            return !m_seen.empty() && !anyNumber;
        },
        maxSeconds);
}

void RemSeqBot::tapNumber(int number) {
    auto it = m_seen.find(number);
    if (it != m_seen.end())
        m_game.tap(it->second);
}

bool RemSeqBot::answer(int from, int to) {
    // The map's size serves as the highest number: four entries mean 1 to 4. With 1, 2 and 4 read,
    // the answer fails at 3.
    const int last = to < 0 ? static_cast<int>(m_seen.size()) : to;
    for (int number = from; number <= last; ++number) {
        auto it = m_seen.find(number);
        if (it == m_seen.end())
            return false;
        eng::Node* box = boxAt(it->second);
        if (!box)
            return false;
        bool shows = false;
        // A tap in the very frame the numbers went may meet a locked box: tap again.
        for (int attempt = 0; attempt < 5 && !shows; ++attempt) {
            m_game.tap(it->second);
            shows = m_game.runUntil([&] { return numberShows(box); }, 0.2);
        }
        if (!shows)
            return false;
    }
    return true;
}

bool RemSeqBot::playRound() {
    return watchDemonstration() && answer();
}

} // namespace test
