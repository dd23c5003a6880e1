#include "support/bots/FrameMoves.h"

#include <algorithm>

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
            return still >= 6 && GameDriver::screenRect(panel).minY() < top - 100;
        },
        maxSeconds);
    if (!rested)
        return false;
    const eng::Rect rect = GameDriver::screenRect(panel);
    game.tap({game.windowSize().width / 2, std::max(10.0f, rect.minY() / 2)});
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
    return waitAtRest(game, menu->button(DropMenu::kRestartButton));
}

bool waitForRoundFailed(GameDriver& game, double maxSeconds) {
    DropMenu* menu = DropMenu::sharedInstance();
    if (!menu)
        return false;
    if (!waitAtRest(game, menu->button(DropMenu::kRestartButton), maxSeconds))
        return false;
    const eng::Node* title = game.findText("ROUND FAILED!");
    return title && GameDriver::isShown(title);
}

bool resultShown(const GameDriver& game) {
    const eng::Node* title = game.findText("LEVEL COMPLETE!");
    return title && GameDriver::isShown(title);
}

} // namespace test
