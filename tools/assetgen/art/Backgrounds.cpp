/*
 * Paints the large backdrops and their overlays onto a canvas supplied by the caller. Most
 * functions lay down wall() first, which fills the whole canvas, and then add slots, bands or
 * blocks on top, so the order of calls decides what stays visible. Positions are mostly given from
 * the centre and converted by ix() and iy(). The two gradient functions paint only translucent
 * colour and leave the rest of the canvas as it was.
 */
#include "Art.h"
#include "Fonts.h"

#include <cmath>
#include <cstdint>

namespace gen::art {

namespace {

// Background images are 1136 x 720 and centred on the screen; the layout
// measures from the centre with y up.
double ix(const Canvas& c, double dx) {
    return c.width() / 2.0 + dx;
}
// Cairo's y runs down, hence the minus: on a 720 high canvas 212 becomes 360 - 212 = 148.
double iy(const Canvas& c, double dy) {
    return c.height() / 2.0 - dy;
}

// A small deterministic generator so every build draws the same patterns.
struct Lcg {
    uint32_t s;
    // Unsigned overflow wraps by definition, which gives the same sequence on every platform.
    uint32_t next() { return s = s * 1664525u + 1013904223u; }
    // Returns 0 to n - 1, and n must be positive. The low 8 bits are dropped because they repeat
    // after short cycles in this kind of generator.
    int below(int n) { return static_cast<int>((next() >> 8) % static_cast<uint32_t>(n)); }
};

// The lighter square starts 2 units lower and is 2 shorter, so a darker line remains along the top
// and the cell looks sunken.
void slot(Canvas& c, double cx, double cy, double size) {
    c.rect(std::round(cx - size / 2), std::round(cy - size / 2), size, size, grey(226));
    c.rect(std::round(cx - size / 2), std::round(cy - size / 2) + 2, size, size - 2, style::slot);
}

} // namespace

void wall(Canvas& c) {
    c.fill(style::white);
    // The joints of a wall of 128-unit blocks, centred like the menus.
    const int w = c.width(), h = c.height();
    // Puts a block, not a joint, at the centre: for a width of 1136 the first joint is 632 mod 128
    // = 120, and later ones at 504 and 632 lie 64 either side of 568.
    const double x0 = std::fmod(w / 2.0 + 64, 128.0), y0 = std::fmod(h / 2.0 + 64, 128.0);
    for (double x = x0; x < w; x += 128)
        c.rect(std::round(x) - 1, 0, 2, h, style::mortar);
    for (double y = y0; y < h; y += 128)
        c.rect(0, std::round(y) - 1, w, 2, style::mortar);
}

// left and top are the grid's outer edges measured from the centre, y up. Half a cell is added
// because slot() takes a middle point.
void slotGrid(Canvas& c, int cols, int rows, int cell, int gap, int left, int top) {
    wall(c);
    const int pitch = cell + gap;
    for (int k = 0; k < cols; ++k)
        for (int j = 0; j < rows; ++j)
            slot(c, ix(c, left + cell / 2.0 + k * pitch), iy(c, top - cell / 2.0 - j * pitch), cell);
}

void launchImage(Canvas& c) {
    wall(c);
    // A few blocks of the wall around the name.
    struct B {
        // x and y are the block's middle measured from the centre; w and h count wall cells. A
        // block two cells wide sits between two cell centres, as 448 does between 384 and 512.
        double x, y, w, h;
        Rgba colour;
    };
    const B blocks[] = {{-384, 256, 1, 1, grey(200)},  {-256, 256, 1, 1, grey(220)},
                        {0, 256, 1, 1, style::red},    {448, 256, 2, 1, grey(205)},
                        {-448, -256, 2, 1, grey(214)}, {256, -256, 1, 1, style::red},
                        {384, -256, 1, 1, grey(190)}};
    for (const B& b : blocks) {
        const double w = style::blockSpan(static_cast<int>(b.w)), h = style::blockSpan(static_cast<int>(b.h));
        c.rect(std::round(ix(c, b.x) - w / 2), std::round(iy(c, b.y) - h / 2), w, h, b.colour);
    }
    const Font& f = Fonts::display();
    c.text(f, 132, "ZINTARA", ix(c, 0), iy(c, 8), Align::Center, style::red);
    c.text(f, 30, "TEST AND TRAIN YOUR BRAIN", ix(c, 0), iy(c, -84), Align::Center, grey(120));
}

void edgeDodge(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_save(cr);
    // Stretches the circle drawn in an h by h square into an ellipse that fits the canvas.
    cairo_scale(cr, w / h, 1.0);
    // Nothing is darkened within 0.30 h of the centre. The middle of a side, at 0.5 h, gets about
    // 0.07 black and a corner, at 0.71 h, about 0.22.
    cairo_pattern_t* g = cairo_pattern_create_radial(h / 2, h / 2, h * 0.30, h / 2, h / 2, h * 0.78);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.6, 0, 0, 0, 0.10);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 0, 0, 0, 0.30);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void centerBurn(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_save(cr);
    cairo_scale(cr, w / h, 1.0);
    // The light is centred on the middle of the top edge and has faded to nothing at the middle of
    // the bottom edge, a distance of h away.
    cairo_pattern_t* g = cairo_pattern_create_radial(h / 2, 0, 0, h / 2, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.40);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.12);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void patternBackground(Canvas& c, int round) {
    wall(c);
    // Pale squares scattered over the wall; later rounds are busier, so the
    // black numbers are harder to pick out.
    Lcg rng{static_cast<uint32_t>(0x5EED + round * 977)};
    // Round 1 draws 130 shapes and round 3 draws 270. The seed depends on the round alone, so a
    // round looks the same in each build, but adding or reordering a call to rng changes
    // everything drawn after it.
    const int count = 60 + 70 * round;
    const int greys[] = {228, 234, 238, 242, 246};
    for (int i = 0; i < count; ++i) {
        // Sizes are multiples of 16, up to 64 in round 1 and 96 in round 3.
        const int size = 16 * (1 + rng.below(round + 3));
        const double x = 8 + rng.below(c.width() / 8) * 8, y = 8 + rng.below(c.height() / 8) * 8;
        const Rgba g = grey(greys[rng.below(5)]);
        // The random test stands first so that it uses up a number in round 1 too; swapping the
        // conditions would alter that round's pattern.
        if (rng.below(4) == 0 && round > 1)
            c.ring(x, y, size / 2.0, 3, g);
        else
            c.rect(x, y, size, size, g);
    }
    if (round == 3) {
        for (int i = 0; i < 40; ++i) {
            const double x = rng.below(c.width()), y = rng.below(c.height());
            c.line(x, y, x + 40 + rng.below(80), y, 3, grey(236));
        }
    }
}

namespace {
// left and right are canvas positions, already converted. zoneFront() repeats this band's height
// and greys, so change both together or the band will break where the front begins.
void track(Canvas& c, double left, double right) {
    const double y = iy(c, 159);
    c.rect(left, y - 59, right - left, 118, grey(243));
    c.rect(left, y - 59, right - left, 2, grey(232));
    c.rect(left, y + 57, right - left, 2, grey(250));
}
} // namespace

void zoneBackground(Canvas& c) {
    wall(c);
    track(c, ix(c, -470), ix(c, 470));
    // The marked zone: pale red hatching down the middle, wider than the
    // widest gap the fronts ever open.
    const double x0 = ix(c, -170), x1 = ix(c, 170);
    c.rect(x0, 0, x1 - x0, c.height(), rgb(255, 238, 238));
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, x0, 0, x1 - x0, c.height());
    // Trims the slanted lines to the zone; the restore below lifts the limit again.
    cairo_clip(cr);
    c.setColor(rgb(255, 220, 220));
    cairo_set_line_width(cr, 8);
    // Lines climb to the right at 45 degrees, so they must start a full canvas height left of the
    // zone to cover its upper left part.
    for (double p = -c.height(); p < (x1 - x0); p += 34) {
        cairo_move_to(cr, x0 + p, c.height());
        cairo_line_to(cr, x0 + p + c.height(), 0);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

void zoneFront(Canvas& c) {
    // The front extends to the right of its anchor (its left edge); the left
    // front is the same image mirrored.
    c.fill(style::white);
    const double y = c.height() / 2.0 - 159;
    c.rect(0, y - 59, c.width(), 118, grey(243));
    c.rect(0, y - 59, c.width(), 2, grey(232));
    c.rect(0, y + 57, c.width(), 2, grey(250));
    // Drawn after the band so that the red edge and its grey line run unbroken from top to bottom.
    c.rect(0, 0, 4, c.height(), style::red);
    c.rect(4, 0, 3, c.height(), grey(220));
}

void trackBackground(Canvas& c) {
    wall(c);
    // The 24 cells the box jumps over, round a rectangle of 848 x 424.
    for (int k = 0; k <= 8; ++k) {
        slot(c, ix(c, -424 + 106 * k), iy(c, 212), 102);
        slot(c, ix(c, -424 + 106 * k), iy(c, -212), 102);
    }
    // Only the three cells between the corners, which the rows above have already drawn: 18 + 6 =
    // 24.
    for (int k = 1; k < 4; ++k) {
        slot(c, ix(c, -424), iy(c, 212 - 106 * k), 102);
        slot(c, ix(c, 424), iy(c, 212 - 106 * k), 102);
    }
}

void flashBackground(Canvas& c) {
    wall(c);
    slot(c, ix(c, 0), iy(c, 53), 330);
}

void figureBackground(Canvas& c, int hole) {
    wall(c);
    const double x = ix(c, 0) - hole / 2.0, y = iy(c, 60) - hole / 2.0;
    c.rect(x - 6, y - 6, hole + 12, hole + 12, grey(200));
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Erases to full transparency instead of painting, so whatever lies behind the image shows
    // through. It must follow the grey square, which leaves a 6 unit frame, and the restore brings
    // back normal drawing.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, x, y, hole, hole);
    cairo_fill(cr);
    cairo_restore(cr);
}

void figureWindow(Canvas& c) {
    c.fill(grey(240));
    // Starting half a step in leaves equal margins when the size is a multiple of 50: a width of
    // 300 has lines from 25 to 275.
    for (int x = 25; x < c.width(); x += 50)
        c.rect(x, 0, 1, c.height(), grey(232));
    for (int y = 25; y < c.height(); y += 50)
        c.rect(0, y, c.width(), 1, grey(232));
}

} // namespace gen::art
