/*
 * Paints flat tiles onto a canvas the caller has sized, where a shadow shrinks the tile instead of
 * enlarging the canvas, and sets display-font text over gridBlock's tile for the titled blocks.
 */
#include "Art.h"
#include "Fonts.h"

namespace gen::art {

void gridBlock(Canvas& c, Rgba colour, bool shadow) {
    const int m = shadow ? style::blockShadowMargin : 0;
    // A margin of 6 on a 100-pixel canvas would leave an 88-pixel tile, the rest being room for
    // the shadow.
    const int w = c.width() - 2 * m, h = c.height() - 2 * m;
    if (shadow)
        c.rectShadow(m, m, w, h, 3, 0.32, 0, 2);
    c.rect(m, m, w, h, colour);
}

void insetBox(Canvas& c, Rgba colour, bool shadow) {
    const int m = shadow ? style::insetShadowMargin : 0;
    const int w = c.width() - 2 * m, h = c.height() - 2 * m;
    if (shadow)
        c.rectShadow(m, m, w, h, 1, 0.38, 0, 1);
    c.rect(m, m, w, h, colour);
}

void headerBlock(Canvas& c, std::string_view title, double x, double y, double px, bool shadow) {
    gridBlock(c, style::white, shadow);
    const Font& f = Fonts::display();
    px = Canvas::fitSize(f, px, title, c.width() - 40);
    c.text(f, px, title, x, y, Align::Center, grey(80));
}

void facebookBlock(Canvas& c, bool shadow, bool glyphOnly) {
    if (!glyphOnly)
        gridBlock(c, style::facebook, shadow);
    const Font& f = Fonts::display();
    // The letter follows the height alone: 100 pixels give 62 on the tile and 78 bare.
    const double px = c.height() * (glyphOnly ? 0.78 : 0.62);
    c.text(f, px, "f", c.width() / 2.0 + px * 0.04, c.height() / 2.0, Align::Center, style::white);
}

} // namespace gen::art
