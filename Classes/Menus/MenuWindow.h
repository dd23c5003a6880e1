#pragma once
// The message windows of the menus: the white connecting window with a red
// caption and a black multi-line text, and the red OK button under it. Every
// part starts fully transparent; the menus fade them in with
// MenuAnimation::fadeWindow. The main menu's first-run notice and the level
// menu's congratulation and cheats windows are built with these.
//
//   auto window = MenuWindow::create({cx, cy - 5}, 0, {.caption = "CHEATS!", .captionSize = 40, ...});
//   MenuWindow::addOkButton(window.get(), 100, -1)->setEndedAction(this, &Menu::okPressed, window.get());
#include "General/TouchableSprite.h"

class MenuWindow {
  public:
    MenuWindow() = delete;

    struct Text {
        const char* caption;
        float captionSize;
        float captionBelowTop; // the caption's centre under the window's top edge
        const char* body;
        float bodySize;
        float lineGap;
        float bodyAboveMiddle; // the first line's centre over the window's middle
    };

    // The window at `at`, swallowing the touches it takes at `priority`.
    static eng::RefPtr<TouchableSprite> create(eng::Vec2 at, int priority, const Text& text);
    // The plate and the OK label centred at height y on the window; the label
    // takes touches at `priority` and is returned for its call-back.
    static TouchableSprite* addOkButton(TouchableSprite* window, float y, int priority);
    // Any of the small labels ("t_small_ok", "t_small_reset", ...) on a plate
    // of `plate` colour centred at (x, y) on the window.
    static TouchableSprite* addButton(TouchableSprite* window, const char* stem, eng::Color3 plate,
                                      eng::Vec2 at, int priority);
};
