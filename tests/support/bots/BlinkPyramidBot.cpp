/*
 * Catches a stack of bars one by one from the bottom up. waitForStack comes first: it sets
 * m_caught to 1 for the bottom bar, which starts out red, and from then on that count is also the
 * index in bars() of the bar now blinking. Each successful catchNext raises it by one, and
 * catchAll ends once it reaches the size of the stack.
 */
#include "support/bots/BlinkPyramidBot.h"

#include "support/bots/ScreenEyes.h"

namespace test {

namespace {
constexpr eng::Color3 kRed{255, 0, 0};
constexpr eng::Color3 kGrey{160, 160, 160};
} // namespace

std::vector<eng::Sprite*> BlinkPyramidBot::bars() const {
    return bottomToTop(
        shownPictures(m_game, {"whitebox_82x82_s.png", "whitebox_254x82_s.png", "whitebox_426x82_s.png",
                               "whitebox_598x82_s.png", "whitebox_770x82_s.png"}));
}

bool BlinkPyramidBot::isRed(const eng::Node* bar) {
    return bar && bar->getColor() == kRed && bar->getOpacity() == 255;
}

bool BlinkPyramidBot::isFaintGrey(const eng::Node* bar) {
    return bar && bar->getColor() == kGrey && bar->getOpacity() < 255;
}

eng::Sprite* BlinkPyramidBot::blinkingBar() const {
    const std::vector<eng::Sprite*> stack = bars();
    return m_caught < static_cast<int>(stack.size()) ? stack[static_cast<size_t>(m_caught)] : nullptr;
}

bool BlinkPyramidBot::waitForStack(double maxSeconds) {
    const int goes = m_game.audio().effectCount("go.mp3");
    const bool fresh = m_game.runUntil(
        [&] {
            // Bars shown before the signal do not count: one more go sound than at the time of the
            // call must be heard first. A signal played before the call is therefore not noticed.
            if (m_game.audio().effectCount("go.mp3") == goes)
                return false;
            const std::vector<eng::Sprite*> stack = bars();
            for (size_t i = 1; i < stack.size(); ++i)
                if (!isFaintGrey(stack[i]))
                    return false;
            return stack.size() >= 2 && isRed(stack.front());
        },
        maxSeconds);
    m_caught = fresh ? 1 : 0;
    return fresh;
}

bool BlinkPyramidBot::waitForRed(double maxSeconds) {
    eng::Sprite* bar = blinkingBar();
    // Stops early when the bar is neither blinking colour (the round failed).
    return bar && m_game.runUntil([&] { return isRed(bar) || !isFaintGrey(bar); }, maxSeconds) && isRed(bar);
}

bool BlinkPyramidBot::waitForGreyAfterRed(double maxSeconds) {
    eng::Sprite* bar = blinkingBar();
    // Each of the two waits gets the full maxSeconds, so the call can take up to twice that long.
    return bar && waitForRed(maxSeconds) && m_game.runUntil([&] { return !isRed(bar); }, maxSeconds) &&
           isFaintGrey(bar);
}

void BlinkPyramidBot::tap() {
    m_game.tap({m_game.windowSize().width / 2, 40});
}

bool BlinkPyramidBot::catchNext(double maxSeconds) {
    eng::Sprite* bar = blinkingBar();
    if (!bar || !waitForRed(maxSeconds))
        return false;
    tap();
    // The colour is read again after the tap. If the bar has left red by then, m_caught stays as
    // it was and the same bar remains the next to catch.
    if (!isRed(bar))
        return false;
    ++m_caught;
    return true;
}

bool BlinkPyramidBot::catchAll(double maxSeconds) {
    const double end = m_game.now() + maxSeconds;
    // All catches share one time budget: each gets only what is left of it.
    while (blinkingBar())
        if (m_game.now() > end || !catchNext(end - m_game.now()))
            return false;
    return true;
}

bool BlinkPyramidBot::playRound() {
    return waitForStack() && catchAll();
}

} // namespace test
