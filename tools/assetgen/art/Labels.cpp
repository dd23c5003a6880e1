/*
 * Draws centred captions, a gear and filled buttons onto a Canvas the caller supplies. The text
 * functions pass a wanted size and the width left after margins through Canvas::fitSize and draw
 * at the size it returns; levelNumber keeps a fixed size instead. Where a function takes `lit`,
 * the flag swaps its colours. Nothing is kept between calls except what is on the Canvas, so a
 * label without its own ground lands on whatever was drawn before.
 */
#include "Art.h"
#include "Fonts.h"

#include <cmath>
#include <string>
#include <vector>

namespace gen::art {

void blockLabel(Canvas& c, std::string_view text, bool lit, double px, bool onGrey) {
    const Font& f = Fonts::display();
    px = Canvas::fitSize(f, px, text, c.width() - 28);
    if (lit)
        c.rect(0, 0, c.width(), c.height(), style::white);
    // `lit` is tested first, so `onGrey` matters only for the unlit label.
    c.text(f, px, text, c.width() / 2.0, c.height() / 2.0, Align::Center,
           lit      ? style::red
           : onGrey ? style::ink
                    : style::white);
}

void gearLabel(Canvas& c, bool lit) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    const double outer = c.height() * 0.34, inner = outer * 0.78, hole = outer * 0.36;
    if (lit)
        c.rect(0, 0, c.width(), c.height(), style::white);
    // Eight teeth, each a trapezoid on the rim.
    constexpr int kTeeth = 8;
    std::vector<std::pair<double, double>> rim;
    for (int i = 0; i < kTeeth; ++i) {
        // Teeth sit 45 degrees apart, so `half` is 22.5: each foot reaches about 21.4 degrees
        // either side of `mid`, each tip about 10.1.
        const double mid = 2 * M_PI * i / kTeeth, half = M_PI / kTeeth;
        for (auto [a, r] : {std::pair{mid - half * 0.95, inner},
                            {mid - half * 0.45, outer},
                            {mid + half * 0.45, outer},
                            {mid + half * 0.95, inner}})
            rim.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    const Rgba colour = lit ? style::red : style::ink;
    c.polygon(rim, colour);
    // Between teeth the polygon's edge is a straight chord; the disc fills it out to a round rim.
    c.circle(cx, cy, inner, colour);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // CLEAR ignores the source colour and erases to transparent, so the unlit hole also cuts
    // through anything drawn beneath. The restore keeps this operator from affecting later
    // drawing.
    cairo_set_operator(cr, lit ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_CLEAR);
    c.setColor(style::white);
    cairo_arc(cr, cx, cy, hole, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
}

void twoLineLabel(Canvas& c, std::string_view top, std::string_view bottom, Rgba topColour,
                  Rgba bottomColour) {
    const Font& f = Fonts::display();
    // Each line is fitted separately, so a long bottom text does not change the top one's size.
    const double big = Canvas::fitSize(f, 50, top, c.width() - 30);
    const double small = Canvas::fitSize(f, 28, bottom, c.width() - 30);
    c.text(f, big, top, c.width() / 2.0, c.height() * 0.40, Align::Center, topColour);
    c.text(f, small, bottom, c.width() / 2.0, c.height() * 0.74, Align::Center, bottomColour);
}

void button(Canvas& c, std::string_view text, Rgba base, bool lit) {
    const Font& f = Fonts::display();
    const int w = c.width(), h = c.height();
    if (lit) {
        c.rect(0, 0, w, h, base);
        // Leaves a 4 pixel border of `base`: a width of 200 gives a white area 192 wide.
        c.rect(4, 4, w - 8, h - 8, style::white);
    } else {
        c.rect(0, 0, w, h, base);
    }
    const double px = Canvas::fitSize(f, h * 0.5, text, w - 24);
    c.text(f, px, text, w / 2.0, h / 2.0, Align::Center, lit ? base : style::white);
}

void plainText(Canvas& c, std::string_view text, double px, Rgba colour, double y) {
    plainTextAt(c, text, px, colour, c.width() / 2.0, y, c.width() - 8);
}

// `x` is the text's centre, so at x = 50 a `maxWidth` above 100 can run off the left edge.
void plainTextAt(Canvas& c, std::string_view text, double px, Rgba colour, double x, double y,
                 double maxWidth) {
    const Font& f = Fonts::display();
    px = Canvas::fitSize(f, px, text, maxWidth);
    c.text(f, px, text, x, y, Align::Center, colour);
}

void levelNumber(Canvas& c, int level, double dotsX, double dotsY, bool lit) {
    const Font& f = Fonts::display();
    const std::string s = std::to_string(level);
    const double px = 64;
    // Digits stand just above the dots (dotsY is measured from the top here).
    const double y = dotsY - 14 - f.capHeight(px) / 2;
    if (!lit) {
        cairo_t* cr = c.cr();
        cairo_save(cr);
        // Shadow goes first, 2 units lower, so the digits cover it; without the restore they would
        // shift too.
        cairo_translate(cr, 0, 2);
        c.text(f, px, s, dotsX, y, Align::Center, rgb(0, 0, 0, 0.18));
        cairo_restore(cr);
    }
    c.text(f, px, s, dotsX, y, Align::Center, lit ? grey(40) : style::white);
}

void zoneCaption(Canvas& c, std::string_view text, double y) {
    const Font& f = Fonts::display();
    // The margin is 15 pixels a side; `y` is used as given.
    const double px = Canvas::fitSize(f, 40, text, c.width() - 30);
    c.text(f, px, text, c.width() / 2.0, y, Align::Center, style::ink);
}

} // namespace gen::art
