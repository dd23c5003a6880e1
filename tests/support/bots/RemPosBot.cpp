/*
 * Records box nodes in the order they turn red and later taps those same nodes, so the boxes must
 * stay alive from the demonstration to the answer. The three vectors run in parallel: one index
 * gives a box, its place and its time. A round is watch, wait for the go sign, answer, and it
 * stops at the first step that fails.
 */
#include "support/bots/RemPosBot.h"

#include <algorithm>

#include "General/AnimatedSprite.h"
#include "General/TouchableSprite.h"
#include "support/bots/FrameMoves.h"

namespace test {

namespace {
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGreen{0, 200, 0};
constexpr eng::Color3 kGrey{160, 160, 160};

bool contains(const std::vector<eng::Node*>& v, const eng::Node* n) {
    return std::find(v.begin(), v.end(), n) != v.end();
}
} // namespace

std::vector<eng::Node*> RemPosBot::shownBoxes() const {
    return m_game.findAll([](eng::Node* n) {
        auto* box = dynamic_cast<TouchableSprite*>(n);
        return box && box->getNormalTextureName() == "whitebox_102x102_s.png" && GameDriver::isShown(box);
    });
}

// The colour checks dereference the box at once, so null must not be passed.
bool RemPosBot::isRed(const eng::Node* box) {
    return box->getColor() == kRed;
}
bool RemPosBot::isGreen(const eng::Node* box) {
    return box->getColor() == kGreen;
}
bool RemPosBot::isWaitingGrey(const eng::Node* box) {
    return box->getColor() == kGrey;
}

bool RemPosBot::startFromPanel(double maxSeconds) {
    return test::startFromPanel(m_game, maxSeconds);
}

bool RemPosBot::watchDemonstration(double maxSeconds, int untilRed) {
    m_order.clear();
    m_places.clear();
    m_redTimes.clear();
    // A demonstration begins with grey boxes fading in.
    bool begun = m_game.runUntil(
        [&] {
            auto boxes = shownBoxes();
            // all_of is true for an empty list, so without the first test a blank screen would
            // count as a begun demonstration.
            return !boxes.empty() && std::all_of(boxes.begin(), boxes.end(), isWaitingGrey);
        },
        maxSeconds);
    if (!begun)
        return false;
    return m_game.runUntil(
        [&] {
            auto boxes = shownBoxes();
            for (eng::Node* box : boxes)
                if (isRed(box) && !contains(m_order, box)) {
                    m_order.push_back(box);
                    m_places.push_back(GameDriver::screenCentre(box));
                    m_redTimes.push_back(m_game.now());
                }
            if (untilRed > 0 && m_order.size() >= static_cast<size_t>(untilRed))
                return true;
            // Every shown box must be recorded and fully opaque, so boxes still fading keep the
            // watch going.
            return !boxes.empty() && m_order.size() == boxes.size() &&
                   std::all_of(boxes.begin(), boxes.end(),
                               [](eng::Node* b) { return b->getOpacity() == 255; });
        },
        maxSeconds);
}

bool RemPosBot::waitForGo(double maxSeconds) {
    return m_game.runUntil(
        [&] {
            // The go sign is recognised by type alone: a shown AnimatedSprite of whatever picture
            // ends the wait.
            return !m_game
                        .findAll([](eng::Node* n) {
                            return dynamic_cast<AnimatedSprite*>(n) && GameDriver::isShown(n);
                        })
                        .empty();
        },
        maxSeconds);
}

void RemPosBot::tapBox(const eng::Node* box) {
    m_game.tap(GameDriver::screenCentre(box));
}

bool RemPosBot::answer(int count) {
    // A count above the recorded number is cut down: 5 with three boxes taps three. Zero taps
    // nothing and succeeds.
    const size_t n = count < 0 ? m_order.size() : std::min(m_order.size(), static_cast<size_t>(count));
    for (size_t i = 0; i < n; ++i) {
        eng::Node* box = m_order[i];
        bool green = false;
        // A tap a frame too early hits a box that is still locked: tap again.
        for (int attempt = 0; attempt < 5 && !green; ++attempt) {
            tapBox(box);
            // Each try waits up to 0.2 seconds for green, so a box that never responds fails after
            // about one second.
            green = m_game.runUntil([&] { return isGreen(box); }, 0.2);
        }
        if (!green)
            return false;
    }
    return true;
}

bool RemPosBot::playRound() {
    return watchDemonstration() && waitForGo() && answer();
}

bool RemPosBot::resultShown() const {
    return test::resultShown(m_game);
}

} // namespace test
