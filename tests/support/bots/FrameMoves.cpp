/*
 * Drives and reads the level frame's drop-down panel for the bots. The moves fetch the shared
 * DropMenu, return false if there is none, and wait for the part they need to settle before they
 * tap or read it. The reading helpers search the scene instead, with inLevelFrame telling the
 * panel's own nodes from the level's.
 */
#include "support/bots/FrameMoves.h"

#include <algorithm>
#include <cstdio>

#include "General/TouchableSprite.h"
#include "LevelFlow/DropMenu.h"

namespace test {

bool waitAtRest(GameDriver& game, const eng::Node* node, double maxSeconds) {
    if (!node)
        return false;
    eng::Vec2 last = GameDriver::screenCentre(node);
    int still = 0;
    return game.runUntil(
        [&] {
            eng::Vec2 now = GameDriver::screenCentre(node);
            // Any movement, hiding or fading sets the count back to 0, so the six steady checks
            // must come in a row.
            still = now == last && GameDriver::isShown(node) && node->getOpacity() == 255 ? still + 1 : 0;
            last = now;
            return still >= 6;
        },
        maxSeconds);
}

bool startFromPanel(GameDriver& game, double maxSeconds) {
    DropMenu* menu = DropMenu::sharedInstance();
    if (!menu)
        return false;
    const eng::Node* panel = menu->panel();
    const float top = game.windowSize().height;
    eng::Vec2 last = GameDriver::screenCentre(panel);
    int still = 0;
    bool rested = game.runUntil(
        [&] {
            eng::Vec2 now = GameDriver::screenCentre(panel);
            still = now == last ? still + 1 : 0;
            last = now;
            // Standing still is not enough, as a panel parked above the window is still too. Its
            // lower edge must be over 100 units below the top: under 668 in a window 768 high.
            return still >= 6 && GameDriver::screenRect(panel).minY() < top - 100;
        },
        maxSeconds);
    if (!rested)
        return false;
    const eng::Rect rect = GameDriver::screenRect(panel);
    // The tap lands below the panel, halfway between its lower edge and the window's bottom: an
    // edge at 300 gives 150. The floor of 10 keeps it inside the window when the panel reaches
    // down to the bottom or past it.
    game.tap({game.windowSize().width / 2, std::max(10.0f, rect.minY() / 2)});
    // last holds the resting place, so any rise above it shows that the panel has started to
    // leave.
    return game.runUntil([&] { return GameDriver::screenCentre(panel).y > last.y; }, 1.0);
}

bool pressPanelButton(GameDriver& game, int index, double maxSeconds) {
    DropMenu* menu = DropMenu::sharedInstance();
    if (!menu)
        return false;
    TouchableSprite* button = menu->button(index);
    if (!waitAtRest(game, button, maxSeconds))
        return false;
    game.tapNode(button);
    return true;
}

bool pullPanelDown(GameDriver& game) {
    DropMenu* menu = DropMenu::sharedInstance();
    if (!menu)
        return false;
    game.tapNode(menu->triangle());
    // Success means that the restart button has settled, so the panel's buttons can be used at
    // once.
    return waitAtRest(game, menu->button(DropMenu::kRestartButton));
}

bool waitForRoundFailed(GameDriver& game, double maxSeconds) {
    DropMenu* menu = DropMenu::sharedInstance();
    if (!menu)
        return false;
    // The title is read only after the button rests, so the answer describes a panel that has
    // finished moving.
    if (!waitAtRest(game, menu->button(DropMenu::kRestartButton), maxSeconds))
        return false;
    const eng::Node* title = game.findText("ROUND FAILED!");
    return title && GameDriver::isShown(title);
}

bool resultShown(const GameDriver& game) {
    const eng::Node* title = game.findText("LEVEL COMPLETE!");
    return title && GameDriver::isShown(title);
}

bool skipRoundForACheat(GameDriver& game) {
    DropMenu* menu = DropMenu::sharedInstance();
    // The order matters: the skip button is pressed first, and only then is the button it leads to
    // awaited.
    if (!menu || !pressPanelButton(game, DropMenu::kSkipButton) || !waitAtRest(game, menu->skipRoundButton()))
        return false;
    game.tapNode(menu->skipRoundButton());
    return true;
}

bool waitForRoundWord(GameDriver& game, double maxSeconds) {
    DropMenu* menu = DropMenu::sharedInstance();
    if (!menu)
        return false;
    const eng::Node* holder = menu->roundWordHolder();
    // Two waits are needed: the scale may be 0 before the word appears, so testing for 0 alone
    // could end at once. Each wait has its own maxSeconds.
    return game.runUntil([&] { return holder->getScale() > 0; }, maxSeconds) &&
           game.runUntil([&] { return holder->getScale() == 0; }, maxSeconds);
}

int resultCaptionValue(const GameDriver& game) {
    int value = -1;
    // The search is used for its side effect: sscanf writes value on a match, which also ends the
    // search. SCORE: 12 gives 12, and without a match value stays -1.
    game.find([&](eng::Node* n) {
        if (!inLevelFrame(n) || !GameDriver::isShown(n))
            return false;
        const std::string t = GameDriver::textOf(n);
        return std::sscanf(t.c_str(), "MISTAKES: %d", &value) == 1 ||
               std::sscanf(t.c_str(), "TIME: %d sec.", &value) == 1 ||
               std::sscanf(t.c_str(), "SCORE: %d", &value) == 1;
    });
    return value;
}

// The node itself is tested too, and a null node gives false.
bool inLevelFrame(const eng::Node* node) {
    for (const eng::Node* n = node; n; n = n->parent())
        if (dynamic_cast<const DropMenu*>(n))
            return true;
    return false;
}

std::string clockShown(const GameDriver& game) {
    const eng::Node* clock = game.find([](eng::Node* n) {
        const std::string t = GameDriver::textOf(n);
        int m = 0, s = 0;
        // The length check rejects longer texts that merely begin like a clock; 01:05 passes.
        return t.size() == 5 && std::sscanf(t.c_str(), "%2d:%2d", &m, &s) == 2 && inLevelFrame(n) &&
               GameDriver::isShown(n);
    });
    // Without a clock the result is empty, so a comparison with 00:00 is false rather than reading
    // as time up.
    return clock ? GameDriver::textOf(clock) : std::string();
}

} // namespace test
