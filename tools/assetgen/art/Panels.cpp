/*
 * Builds panel and table backgrounds from stacked rectangles, plus a shadow that falls inwards
 * from the canvas edges.
 */
#include "Art.h"

#include <algorithm>

namespace gen::art {

void dropPanel(Canvas& c) {
    const int w = c.width(), h = c.height();
    c.rect(0, 0, w, h, style::white);
    // The lower edge the red tab hangs from.
    c.rect(0, h - 5, w, 5, grey(215));
    // One lighter row softens the step from white to the grey edge below it.
    c.rect(0, h - 6, w, 1, grey(232));
}

void window(Canvas& c) {
    const int w = c.width(), h = c.height();
    c.rect(0, 0, w, h, grey(196));
    c.rect(2, 2, w - 4, h - 4, style::white);
    c.rect(2, 2, w - 4, 8, style::red);
}

void innerShadow(Canvas& c) {
    const int w = c.width(), h = c.height();
    c.shadow(
        [=](cairo_t* cr) {
            // Both rectangles run the same way round, so the default winding rule would fill the
            // inner one too. Even-odd leaves it as a hole, and only the surrounding frame casts
            // its shadow inwards.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_rectangle(cr, -40, -40, w + 80, h + 80);
            cairo_rectangle(cr, 0, 0, w, h);
        },
        5, 0.30, 0, 3);
}

void tableRow(Canvas& c, int g) {
    c.rect(0, 0, c.width(), c.height(), grey(g));
    c.rect(0, 0, c.width(), 1, grey(std::min(255, g + 12)));
    c.rect(0, c.height() - 1, c.width(), 1, grey(g - 10));
}

} // namespace gen::art
