/*
 * Paints the small standalone pictures: medals, arrows, puzzle shapes, glows, frames, promotion
 * tiles and the page's icon. The functions keep no state between calls; they measure the canvas,
 * derive positions and sizes from it, and paint back to front, so a later shape covers an earlier
 * one. Simple shapes go through the Canvas helpers, while gradients, strokes and curves use its
 * Cairo context directly. Outlines needed more than once come from helpers that return points or
 * add a path, and the promotion tiles and their card back share one tile painter, which also says
 * how far in the artwork starts.
 */
#include "Art.h"
#include "Fonts.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen::art {

namespace {

using Points = std::vector<std::pair<double, double>>;

// Adds a closed outline to the current path without painting it, so the caller decides what to do
// with it. The first point is read unconditionally, so `pts` must not be empty.
void pathPoints(cairo_t* cr, const Points& pts) {
    cairo_move_to(cr, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(cr, pts[i].first, pts[i].second);
    cairo_close_path(cr);
}

// Walks ten corners in steps of 36 degrees, even ones on the outer radius and odd ones on the
// inner. Since y grows downwards, starting at -90 degrees puts the first tip straight above the
// centre.
Points starPoints(double cx, double cy, double outer, double inner) {
    Points p;
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2) ? inner : outer;
        p.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return p;
}

// A zigzag of six corners given as fractions of `s`, which is the full height: it runs from 0.50 s
// above the centre to 0.50 s below and is 0.60 s wide.
Points boltPoints(double cx, double cy, double s) {
    return {{cx + 0.10 * s, cy - 0.50 * s}, {cx - 0.30 * s, cy + 0.06 * s}, {cx - 0.02 * s, cy + 0.06 * s},
            {cx - 0.12 * s, cy + 0.50 * s}, {cx + 0.30 * s, cy - 0.08 * s}, {cx + 0.02 * s, cy - 0.08 * s}};
}

// Two mirrored Bezier curves meeting in a point at either side. The control points lie `h` from
// the centre line, but such a curve reaches just three quarters of that, so the open eye is 1.5 h
// high in all.
void eyePath(cairo_t* cr, double cx, double cy, double w, double h) {
    cairo_move_to(cr, cx - w / 2, cy);
    cairo_curve_to(cr, cx - w / 4, cy - h, cx + w / 4, cy - h, cx + w / 2, cy);
    cairo_curve_to(cr, cx + w / 4, cy + h, cx - w / 4, cy + h, cx - w / 2, cy);
    cairo_close_path(cr);
}

} // namespace

// Everything scales with the shorter side, so the disc stays round on an oblong canvas. With s =
// 100 the disc has radius 47 and the ring is 2.5 wide; below s = 60 the ring's width stays at 1.5.
void medal(Canvas& c, Medal kind, bool lit, bool ringed) {
    const double s = std::min(c.width(), c.height());
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = s * 0.47;
    const Rgba body = lit ? style::red : grey(178);
    c.circle(cx, cy, r, body);
    if (ringed)
        c.ring(cx, cy, r * 0.84, std::max(1.5, s * 0.025), style::white.withAlpha(0.85));
    cairo_t* cr = c.cr();
    switch (kind) {
    case Medal::Eye:
        c.setColor(style::white);
        eyePath(cr, cx, cy, s * 0.62, s * 0.30);
        cairo_fill(cr);
        // The iris takes the disc's own colour, so it looks like a hole in the white eye whether
        // lit or not. It has to follow the white fill and precede the white pupil.
        c.circle(cx, cy, s * 0.12, body);
        c.circle(cx, cy, s * 0.05, style::white);
        break;
    case Medal::Star:
        // Moved down a little because the star reaches 0.30 s above its centre but only about 0.24
        // s below, which would make it look too high.
        c.polygon(starPoints(cx, cy + s * 0.01, s * 0.30, s * 0.13), style::white);
        break;
    case Medal::Lightning:
        c.polygon(boltPoints(cx, cy, s * 0.62), style::white);
        break;
    }
}

void noAward(Canvas& c) {
    const double s = std::min(c.width(), c.height());
    c.ring(c.width() / 2.0, c.height() / 2.0, s * 0.42, std::max(2.0, s * 0.07), grey(200));
}

void ribbon(Canvas& c) {
    // Two tails that hang from under the medal's rim (the ribbon is drawn
    // over the medal's lower right, so its top stays clear).
    const double w = c.width(), h = c.height(), top = h * 0.42;
    // The tails share the stretch from 0.46 w to 0.52 w at the top. The dark one goes first so
    // that the bright one lies over it.
    c.polygon({{w * 0.30, top}, {w * 0.52, top}, {w * 0.40, h}, {w * 0.27, h * 0.88}, {w * 0.12, h * 0.96}},
              style::darkRed);
    c.polygon({{w * 0.46, top}, {w * 0.70, top}, {w * 0.90, h * 0.96}, {w * 0.74, h * 0.88}, {w * 0.62, h}},
              style::red);
}

void badge(Canvas& c) {
    const double s = std::min(c.width(), c.height());
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    // The translucent disc is 0.04 s larger than the white one painted over it, which leaves a
    // soft grey rim; at s = 50 that is 2 units.
    c.circle(cx, cy, s * 0.48, grey(120, 0.35));
    c.circle(cx, cy, s * 0.44, style::white);
    c.text(Fonts::display(), s * 0.62, "!", cx, cy, Align::Center, style::red);
}

void triangle(Canvas& c, Rgba colour, bool pointsUp) {
    const double w = c.width(), h = c.height();
    if (pointsUp)
        c.polygon({{w / 2, 0}, {w, h}, {0, h}}, colour);
    else
        c.polygon({{0, 0}, {w, 0}, {w / 2, h}}, colour);
}

void marker(Canvas& c) {
    triangle(c, style::red, true);
}

void cross(Canvas& c, Rgba colour, double t) {
    // Square caps run half the thickness past the ends, and on a slanted line their corners reach
    // at most 0.71 t along either axis. An inset of 0.75 t therefore keeps them on the canvas:
    // with t = 8 the ends sit at 6 and the caps reach about 5.7.
    const double w = c.width(), h = c.height(), m = t * 0.75;
    cairo_t* cr = c.cr();
    c.setColor(colour);
    cairo_set_line_width(cr, t);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, w - m, h - m);
    cairo_move_to(cr, w - m, m);
    cairo_line_to(cr, m, h - m);
    // Both diagonals are stroked as one path, so a translucent colour does not come out darker
    // where they cross.
    cairo_stroke(cr);
}

namespace {
// The size follows the shorter side, so an oblong canvas centres the arrow instead of stretching
// it. The head is 0.92 s high and the shaft 0.32 s thick. The plain arrow and its glow both use
// these points, so they line up on canvases of equal size.
Points leftArrow(double w, double h) {
    const double cx = w / 2, cy = h / 2, s = std::min(w, h) * 0.58;
    return {{cx - s / 2, cy},
            {cx - s * 0.02, cy - s * 0.46},
            {cx - s * 0.02, cy - s * 0.16},
            {cx + s / 2, cy - s * 0.16},
            {cx + s / 2, cy + s * 0.16},
            {cx - s * 0.02, cy + s * 0.16},
            {cx - s * 0.02, cy + s * 0.46}};
}
} // namespace

void arrowLeft(Canvas& c, Rgba colour) {
    c.polygon(leftArrow(c.width(), c.height()), colour);
}

void arrowGlow(Canvas& c) {
    const Points pts = leftArrow(c.width(), c.height());
    // The callback just adds the outline to the context it is given. No arrow is filled here, and
    // the zero offsets keep the glow centred on the outline.
    c.shadow([&](cairo_t* cr) { pathPoints(cr, pts); }, 4, 0.9, 0, 0, style::white);
}

void arrowDown(Canvas& c, Rgba colour, bool doubled) {
    const double w = c.width(), h = c.height();
    // A V with flat-topped arms: the inner notch is at 55% of `depth` and the tip at the full
    // depth.
    auto chevron = [&](double top, double depth) {
        c.polygon({{w * 0.10, top},
                   {w * 0.32, top},
                   {w * 0.50, top + depth * 0.55},
                   {w * 0.68, top},
                   {w * 0.90, top},
                   {w * 0.50, top + depth}},
                  colour);
    };
    // The two chevrons overlap in height but do not touch: at h = 100 the upper tip ends at 52,
    // while the lower notch on the same centre line is at about 73.
    if (doubled) {
        chevron(h * 0.06, h * 0.46);
        chevron(h * 0.48, h * 0.46);
    } else {
        chevron(h * 0.10, h * 0.80);
    }
}

void dot(Canvas& c, Rgba colour) {
    // The radius comes from the width alone, so the canvas is expected to be square.
    c.circle(c.width() / 2.0, c.height() / 2.0, c.width() / 2.0, colour);
}

void tapMarker(Canvas& c) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0;
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 1, 1, 0.30);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    // Painting the whole canvas is fine because a Cairo gradient continues its last stop outwards,
    // and here that is fully transparent.
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    c.ring(cx, cy, r * 0.62, r * 0.08, style::white.withAlpha(0.9));
}

void explosionBit(Canvas& c) {
    c.rect(1, 1, c.width() - 2, c.height() - 2, style::white);
}

// `size` is a nominal extent that the shapes fill differently: at 100 the circle is 100 across,
// the square 85, the rhomb 80 by 110 and the triangle 105 by 90.
void shape(Canvas& c, Shape s, double size) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, h = size / 2;
    const Rgba w = style::white;
    cairo_t* cr = c.cr();
    switch (s) {
    case Shape::Circle:
        c.circle(cx, cy, h, w);
        break;
    case Shape::Cross:
        c.setColor(w);
        // The stroke's thickness carries the corners slightly beyond `size`: at 100 they lie about
        // 52 from the centre along each axis, so the canvas needs a little room to spare.
        cairo_set_line_width(cr, size * 0.26);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, cx - h * 0.85, cy - h * 0.85);
        cairo_line_to(cr, cx + h * 0.85, cy + h * 0.85);
        cairo_move_to(cr, cx + h * 0.85, cy - h * 0.85);
        cairo_line_to(cr, cx - h * 0.85, cy + h * 0.85);
        cairo_stroke(cr);
        break;
    case Shape::Minus:
        c.rect(cx - h, cy - size * 0.14, size, size * 0.28, w);
        break;
    case Shape::Plus:
        c.rect(cx - h, cy - size * 0.14, size, size * 0.28, w);
        c.rect(cx - size * 0.14, cy - h, size * 0.28, size, w);
        break;
    case Shape::Rhomb:
        c.polygon({{cx, cy - h * 1.1}, {cx + h * 0.8, cy}, {cx, cy + h * 1.1}, {cx - h * 0.8, cy}}, w);
        break;
    case Shape::Square:
        c.rect(cx - h * 0.85, cy - h * 0.85, h * 1.7, h * 1.7, w);
        break;
    case Shape::Tick:
        c.setColor(w);
        cairo_set_line_width(cr, size * 0.24);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        // Line settings stay on the context after a stroke, so the join is set explicitly; the
        // miter keeps the tick's elbow pointed.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_move_to(cr, cx - h * 0.95, cy + h * 0.05);
        cairo_line_to(cr, cx - h * 0.30, cy + h * 0.70);
        cairo_line_to(cr, cx + h * 0.95, cy - h * 0.65);
        cairo_stroke(cr);
        break;
    case Shape::Triangle:
        c.polygon({{cx, cy - h * 0.95}, {cx + h * 1.05, cy + h * 0.85}, {cx - h * 1.05, cy + h * 0.85}}, w);
        break;
    }
}

void glowBox(Canvas& c, Rgba colour, int body) {
    const double x = (c.width() - body) / 2.0, y = (c.height() - body) / 2.0;
    c.shadow([&](cairo_t* cr) { cairo_rectangle(cr, x - 4, y - 4, body + 8, body + 8); }, 6, 0.85, 0, 0,
             colour);
    // Three nested squares leave a green band 6 units wide, set 6 units in from the edge. A body
    // of 100 gives squares of 100, 88 and 76; `body` must be more than 24 for the innermost to
    // exist.
    c.rect(x, y, body, body, colour);
    c.rect(x + 6, y + 6, body - 12, body - 12, rgb(60, 230, 60));
    c.rect(x + 12, y + 12, body - 24, body - 24, colour);
}

void frameBox(Canvas& c, int b, Rgba colour) {
    const int w = c.width(), h = c.height();
    c.rect(0, 0, w, b, colour);
    c.rect(0, h - b, w, b, colour);
    // The side bars stop short of the top and bottom ones, so a translucent colour is not laid
    // twice in the corners. This needs a height of at least twice `b`.
    c.rect(0, b, b, h - 2 * b, colour);
    c.rect(w - b, b, b, h - 2 * b, colour);
}

void strip(Canvas& c, bool shadow) {
    insetBox(c, style::white, shadow);
}

void gradientBand(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, c.height());
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.0);
    // Slightly below the 0.6 a straight ramp would have here, which narrows the bright middle a
    // little.
    cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void hazardStripes(Canvas& c, bool vertical) {
    const int w = c.width(), h = c.height();
    c.rect(0, 0, w, h, style::red);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    c.setColor(rgb(255, 150, 150));
    const double thick = vertical ? w : h;
    // Band and spacing follow the strip's thickness: 20 thick gives a period of 32 with a light
    // band of 11.2. The thickness must be above zero, as the loop advances by the period.
    const double period = thick * 1.6, band = period * 0.35;
    const double length = vertical ? h : w;
    // A band shifts by the full thickness on its way across, which makes it lean 45 degrees.
    // Starting one thickness early lets bands that begin outside the strip still cover its first
    // corner.
    for (double p = -thick; p < length + thick; p += period) {
        if (vertical) {
            cairo_move_to(cr, 0, p);
            cairo_line_to(cr, 0, p + band);
            cairo_line_to(cr, w, p + band + w);
            cairo_line_to(cr, w, p + w);
        } else {
            cairo_move_to(cr, p, h);
            cairo_line_to(cr, p + band, h);
            cairo_line_to(cr, p + band + h, 0);
            cairo_line_to(cr, p + h, 0);
        }
        cairo_close_path(cr);
    }
    // The bands were gathered into one path and are filled together; the restore then lifts the
    // clip so later drawing is not confined by it.
    cairo_fill(cr);
    cairo_restore(cr);
}

void wallGlow(Canvas& c) {
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.width(), 0);
    // The red rises slowly over the first 70% and then steeply to the right edge, where the glow
    // is strongest.
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 0.15, 0.15, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 1, 0.15, 0.15, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 0.30, 0.30, 0.95);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void separator(Canvas& c, bool vertical) {
    cairo_t* cr = c.cr();
    const double len = vertical ? c.height() : c.width();
    cairo_pattern_t* g =
        vertical ? cairo_pattern_create_linear(0, 0, 0, len) : cairo_pattern_create_linear(0, 0, len, 0);
    // The ends fade over a fifth of the length, but over no more than 120 units: a line of 300
    // fades over 60, one of 1000 over 120. The cap of 0.2 also keeps the colour stops in order.
    const double fade = std::min(0.2, 120.0 / len);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 0.80, 0.80, 0.80, 0.0);
    cairo_pattern_add_color_stop_rgba(g, fade, 0.80, 0.80, 0.80, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 1.0 - fade, 0.80, 0.80, 0.80, 1.0);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 0.80, 0.80, 0.80, 0.0);
    cairo_set_source(cr, g);
    // The line is 2 units thick about the centre. It falls on whole pixels when the canvas is even
    // across the line, and is smeared over three when it is odd.
    if (vertical)
        cairo_rectangle(cr, c.width() / 2.0 - 1, 0, 2, len);
    else
        cairo_rectangle(cr, 0, c.height() / 2.0 - 1, len, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void userIcon(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.rect(0, 0, w, h, grey(205));
    c.circle(w / 2, h * 0.40, w * 0.18, style::white);
    cairo_t* cr = c.cr();
    c.setColor(style::white);
    // Starts a fresh subpath so no line is drawn to the arc from an earlier point. The arc is the
    // upper half of a disc centred just below the canvas, giving shoulders cut off by the bottom
    // edge.
    cairo_new_sub_path(cr);
    cairo_arc(cr, w / 2, h * 1.02, w * 0.36, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_fill(cr);
}

namespace {

// The rounded tile every promotion icon and its card back share: a soft
// drop, a body shaded from `top` to `bottom`, a thin darker rim and a gloss
// over the upper half. Returns the inset the artwork keeps from the edge.
double iconTile(Canvas& c, Rgba top, Rgba bottom) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height(), m = 3, r = w * 0.2;
    // The path has to go to the context passed in, hence the form of roundRectPath that takes one.
    // The fixed margin `m` leaves room around the body for the drop.
    c.shadow([&](cairo_t* mask) { Canvas::roundRectPath(mask, m, m, w - 2 * m, h - 2 * m, r); }, 2, 0.35, 0,
             1);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, m, 0, h - m);
    cairo_pattern_add_color_stop_rgba(body, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(body, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    c.roundRectPath(m, m, w - 2 * m, h - 2 * m, r);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);

    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, m, 0, h * 0.55);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.28);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
    // This shape extends `m` beyond the end of the gradient, where the gloss is already
    // transparent, so its rounded lower corners do not show.
    c.roundRectPath(m, m, w - 2 * m, h * 0.55, r);
    cairo_set_source(cr, gloss);
    cairo_fill(cr);
    cairo_pattern_destroy(gloss);

    c.setColor(rgb(0, 0, 0, 0.22));
    cairo_set_line_width(cr, 1.5);
    // Inset by half the line width, so the rim's outer edge coincides with the edge of the body.
    c.roundRectPath(m + 0.75, m + 0.75, w - 2 * m - 1.5, h - 2 * m - 1.5, r);
    cairo_stroke(cr);
    // For a tile 100 wide this is 3 + 14 = 17.
    return m + w * 0.14;
}

} // namespace

void promoIcon(Canvas& c, int index) {
    const double w = c.width(), h = c.height();
    const Rgba white = style::white;
    // The index wraps, so 4 gives the same picture as 0. The default branch handles remainder 3
    // and would also take negative remainders.
    switch (index % 4) {
    case 0: { // memory: a grid of tiles, two of them turned red
        const double in = iconTile(c, rgb(255, 70, 70), rgb(200, 0, 0));
        // At w = 120 the inset is 19.8 and a cell 26.8; the tiles are drawn 4 smaller, which
        // leaves gaps of 4. The same size is used downwards, so a square canvas is assumed.
        const double cellW = (w - 2 * in) / 3;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const bool turned = (i == 2 && j == 0) || (i == 0 && j == 2);
                c.roundRect(in + cellW * i + 2, in + cellW * j + 2, cellW - 4, cellW - 4, 4,
                            turned ? rgb(150, 0, 0) : white.withAlpha(0.92));
            }
        break;
    }
    case 1: { // reaction: a stopwatch with a red hand
        iconTile(c, grey(96), grey(46));
        const double cx = w / 2, cy = h * 0.56, r = w * 0.27;
        c.roundRect(cx - 7, cy - r - 15, 14, 9, 2, white);
        c.rect(cx - 3, cy - r - 8, 6, 8, white);
        // The dial is painted over a white disc 5 larger, which leaves the rim; the disc also
        // covers the foot of the stem and joins it to the watch.
        c.circle(cx, cy, r + 5, white);
        c.circle(cx, cy, r, grey(60));
        for (int t = 0; t < 12; ++t) {
            const double a = t * M_PI / 6;
            // Ticks divisible by three, at the quarter positions, start further in and are
            // thicker.
            const double r0 = t % 3 ? r * 0.82 : r * 0.7;
            c.line(cx + r0 * std::cos(a), cy + r0 * std::sin(a), cx + r * 0.92 * std::cos(a),
                   cy + r * 0.92 * std::sin(a), t % 3 ? 1.5 : 2.5, white);
        }
        c.line(cx, cy, cx + r * 0.5, cy - r * 0.62, 3.5, style::red);
        c.circle(cx, cy, 3.5, style::red);
        break;
    }
    case 2: { // building: a tower of three blocks
        const double in = iconTile(c, rgb(70, 215, 90), rgb(0, 150, 40));
        // The 2 taken off each block pays for the two gaps of 3 between them: three heights plus 6
        // make exactly h - 2 * in, so the tower fills the space between the insets.
        const double bw = (w - 2 * in) * 0.62, bh = (h - 2 * in) / 3 - 2;
        const double offsets[3] = {-0.16, 0.12, 0.0};
        for (int k = 0; k < 3; ++k) {
            // Blocks are stacked upwards from the bottom inset, with sideways offsets in fractions
            // of a block's width. Neighbours differ by at most 0.28 of it, so they still rest on
            // each other.
            const double x = w / 2 - bw / 2 + offsets[k] * bw, y = h - in - (k + 1) * (bh + 3) + 3;
            c.roundRect(x, y, bw, bh, 3, k == 2 ? rgb(255, 235, 120) : white.withAlpha(0.94));
        }
        break;
    }
    default: { // counting: a sum on a small card
        const double in = iconTile(c, rgb(80, 130, 230), rgb(25, 70, 170));
        const Font& f = Fonts::display();
        c.roundRect(in - 2, h * 0.3, w - 2 * in + 4, h * 0.4, 8, white);
        // The width limit is 10 less than the card's, leaving 5 on either side of the sum.
        const double px = Canvas::fitSize(f, h * 0.32, "3+4", w - 2 * in - 6);
        c.text(f, px, "3+4", w / 2, h / 2, Align::Center, rgb(25, 70, 170));
        c.text(f, h * 0.16, "=?", w - in - 1, h * 0.8, Align::Right, white);
        break;
    }
    }
}

void cardBack(Canvas& c) {
    // The face-down side: the game's red tile with its Z in a white disc and
    // a faint wall pattern, so the flip shows the icons coming out of it.
    const double w = c.width(), h = c.height();
    const double in = iconTile(c, rgb(255, 60, 60), rgb(205, 0, 0));
    // A checkerboard of four by four cells that reaches 6 units beyond the artwork inset on all
    // sides. It comes before the disc, which hides its middle.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if ((i + j) % 2 == 0)
                c.rect(in - 6 + i * (w - 2 * in + 12) / 4, in - 6 + j * (h - 2 * in + 12) / 4,
                       (w - 2 * in + 12) / 4, (h - 2 * in + 12) / 4, style::white.withAlpha(0.07));
    c.circle(w / 2, h / 2, w * 0.25, style::white);
    c.text(Fonts::display(), h * 0.34, "Z", w / 2, h / 2, Align::Center, style::red);
}

// Only the horizontal placing follows the canvas; heights and sizes are fixed, so the canvas must
// be tall enough for the word at 146.
void instructionTap(Canvas& c) {
    const double w = c.width();
    // An arrow pointing up at the red tab, then the word.
    c.polygon({{w / 2, 48},
               {w / 2 + 34, 88},
               {w / 2 + 13, 88},
               {w / 2 + 13, 118},
               {w / 2 - 13, 118},
               {w / 2 - 13, 88},
               {w / 2 - 34, 88}},
              style::red);
    c.text(Fonts::display(), 34, "TAP HERE", w / 2, 146, Align::Center, style::red);
}

void clockFrame(Canvas& c) {
    c.roundRect(0, 0, c.width(), c.height(), 10, grey(205));
    // Inset by 2 with a corner radius smaller by 2, so the border keeps the same width round the
    // corners.
    c.roundRect(2, 2, c.width() - 4, c.height() - 4, 8, grey(240));
}

// The frame lies inside the given top and height, but the foot hangs 18 lower, so the canvas must
// reach at least top + height + 18.
void pushWindow(Canvas& c, int top, int height) {
    const int w = c.width(), b = 5;
    c.rect(0, top, w, b, style::red);
    c.rect(0, top + height - b, w, b, style::red);
    c.rect(0, top, b, height, style::red);
    c.rect(w - b, top, b, height, style::red);
    // Little feet below the window point at the button.
    c.polygon({{w / 2.0 - 18, top + height}, {w / 2.0 + 18, top + height}, {w / 2.0, top + height + 18}},
              style::red);
}

// The page's icon: a red block bearing a white Z. Full bleed (the maskable
// icon, the apple-touch-icon) it lies on the white wall among grey blocks and
// keeps inside the middle circle a launcher may cut out; else it fills the
// square on its own, with rounded corners.
void appIcon(Canvas& c, bool fullBleed) {
    const double s = c.width();
    double block, corner;
    if (fullBleed) {
        c.fill(style::white);
        // The corner blocks are pushed outwards by `gap`, so 0.17 s of each shows; the red block
        // starts at 0.23 s, which leaves a strip of wall between them.
        const double g = s * 0.2, gap = s * 0.03;
        const Rgba greys[] = {grey(214), grey(196), grey(226), grey(205)};
        for (int i = 0; i < 4; ++i) {
            const double x = (i % 2) ? s - g + gap : -gap, y = (i / 2) ? s - g + gap : -gap;
            c.rect(x, y, g, g, greys[i]);
        }
        // The half diagonal is 0.27 s times 1.41, about 0.38 s, so even the block's corners lie
        // within a circle of radius 0.4 s.
        block = s * 0.54;
        corner = s * 0.05;
    } else {
        block = s * 0.92;
        corner = s * 0.18;
    }
    // Centres the block; without full bleed this leaves a clear margin of 4% on each side.
    const double at = (s - block) / 2;
    if (fullBleed)
        c.rectShadow(at, at, block, block, std::max(1, static_cast<int>(s / 64)), 0.35, 0, s / 128);
    c.roundRect(at, at, block, block, corner, style::red);
    const Font& f = Fonts::display();
    c.text(f, block * 0.78, "Z", s / 2, s / 2, Align::Center, style::white);
}

} // namespace gen::art
