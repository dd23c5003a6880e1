/*
 * Clears a wall of numbers by tapping them in ascending order. waitForNumbers decides that a round
 * is ready and how many numbers it has, and findNumbers taps each until it turns red. The scene is
 * searched again for every tap and check, so no node pointer is kept from one look to the next.
 */
#include "support/bots/FindNumBot.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "General/AnimatedSprite.h"
#include "engine/BitmapLabel.h"
#include "support/bots/FrameMoves.h"

namespace test {

namespace {
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kBlack{0, 0, 0};

// The two-character limit also keeps the std::stoi call in shownNumbers within range.
bool isWholeNumber(const std::string& text) {
    return !text.empty() && text.size() <= 2 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

} // namespace

// The map keeps the values sorted, so its last key is the largest number shown. If two labels show
// the same value, the later one found replaces the earlier.
std::map<int, eng::Node*> FindNumBot::shownNumbers() const {
    std::map<int, eng::Node*> out;
    for (eng::Node* n : m_game.findAll([](eng::Node* n) {
             auto* label = dynamic_cast<eng::BitmapLabel*>(n);
             return label && isWholeNumber(label->text()) && GameDriver::isShown(label) &&
                    !inLevelFrame(label);
         }))
        out[std::stoi(GameDriver::textOf(n))] = n;
    return out;
}

bool FindNumBot::goShowing() const {
    return m_game.find([](eng::Node* n) {
        return dynamic_cast<AnimatedSprite*>(n) && GameDriver::isShown(n);
    }) != nullptr;
}

bool FindNumBot::isRed(const eng::Node* number) {
    return number->getColor() == kRed;
}
bool FindNumBot::isBlack(const eng::Node* number) {
    return number->getColor() == kBlack;
}

int FindNumBot::waitForNumbers(double maxSeconds) {
    int count = 0;
    // The result of the wait is not needed: count is reset to 0 on each check that fails, so a
    // timeout returns 0.
    m_game.runUntil(
        [&] {
            const auto numbers = shownNumbers();
            // The emptiness test comes first because the largest key is read only when ready
            // holds. For 1, 2, 3 the largest equals the size and count is 3; for 1, 2, 4 it is 4
            // against 3, so the wait goes on.
            const bool ready = !numbers.empty() && goShowing() &&
                               std::all_of(numbers.begin(), numbers.end(), [](const auto& kv) {
                                   return isBlack(kv.second) && kv.second->getOpacity() == 255;
                               });
            // 1..N, none missing.
            count = ready && numbers.rbegin()->first == static_cast<int>(numbers.size())
                        ? numbers.rbegin()->first
                        : 0;
            return count > 0;
        },
        maxSeconds);
    return count;
}

// Does nothing when the value is not on show; findNumbers notices through the missing colour
// change.
void FindNumBot::tapNumber(int value) {
    const auto numbers = shownNumbers();
    auto it = numbers.find(value);
    if (it != numbers.end())
        m_game.tap(GameDriver::screenCentre(it->second));
}

bool FindNumBot::findNumbers(int from, int to) {
    for (int value = from; value <= to; ++value) {
        bool found = false;
        // A tap in the frame the numbers open may come a frame early: tap again.
        for (int attempt = 0; attempt < 5 && !found; ++attempt) {
            tapNumber(value);
            found = m_game.runUntil(
                [&] {
                    const auto numbers = shownNumbers();
                    auto it = numbers.find(value);
                    return it != numbers.end() && isRed(it->second);
                },
                0.2);
        }
        if (!found)
            return false;
    }
    return true;
}

bool FindNumBot::playRound() {
    const int n = waitForNumbers();
    // The n > 0 test matters: findNumbers(1, 0) has nothing to tap and would return true.
    return n > 0 && findNumbers(1, n);
}

} // namespace test
