#pragma once
// How menu elements appear and disappear: three quick fades of random depth
// and length, every element on its own random timing, so a screen switches
// on and off like a row of old strip lights. The main menu, the level menu
// and the statistics screen all use these.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Action.h"
#include "engine/Node.h"

class MenuAnimation {
  public:
    MenuAnimation() = delete;

    // A fresh number in [0, 1) from the engine's 48-bit generator.
    static double random01();

    // What one element's flicker takes: a wait, then three fades.
    struct Steps {
        double wait = 0;
        double fades[3] = {0, 0, 0};
        // When the element has come to rest, counted from the start.
        double settle() const { return wait + fades[0] + fades[1] + fades[2]; }
    };

    // Opacity 0 at once; after `delay` and a random wait it flickers up to
    // full opacity.
    static Steps flickerIn(eng::Node* node, double delay = 0);
    // Only the three fades of a flicker in, ending at `to` (no wait).
    static std::vector<eng::RefPtr<eng::Action>> flickerInFades(uint8_t to, Steps* steps = nullptr);
    // Up to full opacity, and meanwhile after 0.4 s and a random wait it
    // flickers down to nothing.
    static Steps flickerOut(eng::Node* node);
    // The element that was pressed: lit fully, held, then faded out.
    static void holdAndFadeOut(eng::Node* node, double hold, double fadeOut);
    // The grey copy under a command box that was not pressed shows at once
    // and flickers out after a 0.2 s lead; its text button goes with the
    // copy's last fade.
    static void flickerOutCopy(eng::Node* copy, eng::Node* button);
    // Every child of a window and the window stop what they do and, after
    // `delay`, fade to `opacity` in 0.5 s.
    static void fadeWindow(eng::Node* window, double delay, uint8_t opacity);

    // Runs an action made by `make` on the node; a multi-line label gets one
    // on each line as well, since its lines draw the text.
    static void run(eng::Node* node, const std::function<eng::RefPtr<eng::Action>()>& make);
    // Stops the node's actions (and its lines', for a multi-line label).
    static void stop(eng::Node* node);
};
