#include "Art.h"
#include "Fonts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace gen::art {

namespace {

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
double ease(double t) {
    return 0.5 - 0.5 * std::cos(M_PI * clamp01(t));
}

// A coloured square with a white word, scaled about the canvas centre and
// faded by `alpha`: the countdown's signs.
void sign(Canvas& c, double w, double h, double scale, double alpha, Rgba colour, std::string_view word,
          double px) {
    if (alpha <= 0.001)
        return;
    cairo_t* cr = c.cr();
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    const double bw = w * scale, bh = h * scale;
    cairo_push_group(cr);
    c.rectShadow(cx - bw / 2, cy - bh / 2, bw, bh, 3, 0.30, 0, 3);
    c.rect(cx - bw / 2, cy - bh / 2, bw, bh, colour);
    c.text(Fonts::display(), px * scale, word, cx, cy, Align::Center, style::white);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

} // namespace

void countdown(Canvas& c, int frame) {
    // 3, 2 and 1 for fifteen frames each (half a second), then GO for seventeen.
    const int digit = std::min(frame / 15, 3);
    const int first = digit * 15, length = digit < 3 ? 15 : 17;
    const double t = (frame - first + 0.5) / length;
    const double scale = t < 0.25 ? 1.3 - 0.3 * ease(t / 0.25) : 1.0 - 0.06 * (t - 0.25) / 0.75;
    const double alpha = std::min(clamp01(t / 0.15), clamp01((1.0 - t) / 0.22));
    if (digit < 3) {
        const std::string word = std::to_string(3 - digit);
        sign(c, 150, 150, scale, alpha, style::red, word, 118);
    } else {
        sign(c, 176, 124, scale, alpha, style::green, "GO!", 76);
    }
}

void goSign(Canvas& c, int frame) {
    // Frames 0..4 pop in, 5 holds (the game shows it seventeen times), the
    // unused 6..15 breathe, 16 and 17 grow and fade away.
    double scale = 1.0, alpha = 1.0;
    if (frame <= 4) {
        const double t = (frame + 1) / 5.0;
        scale = 1.6 - 0.6 * ease(t);
        alpha = clamp01(t * 1.4);
    } else if (frame <= 15) {
        scale = 1.0 + 0.03 * std::sin((frame - 5) / 10.0 * M_PI);
    } else {
        const double t = (frame - 15) / 3.0;
        scale = 1.0 + 0.25 * t;
        alpha = 1.0 - t;
    }
    sign(c, 220, 120, scale, alpha, style::green, "GO!", 86);
}

namespace {

void logoFace(Canvas& c, double x, double y, double w, double h, bool logo, double shade) {
    if (w < 0.5)
        return;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    if (logo) {
        c.rect(x, y, w, h, grey(static_cast<int>(255 * shade)));
        // The mark: a red Z squeezed with the face.
        cairo_translate(cr, x, y);
        cairo_scale(cr, w / h, 1.0);
        Rgba red = rgb(static_cast<int>(255 * shade), 0, 0);
        c.text(Fonts::display(), h * 0.78, "Z", h / 2, h / 2, Align::Center, red);
    } else {
        c.rect(x, y, w, h, rgb(static_cast<int>(255 * shade), 0, 0));
    }
    cairo_restore(cr);
}

} // namespace

void logoCube(Canvas& c, int frame) {
    // The block turns about its upright axis: animation A (frames 0..15)
    // from the red face to the logo face, B (16..29, then 0) on to red again.
    const int m = style::blockShadowMargin;
    const double side = c.width() - 2 * m;
    c.rectShadow(m, m, side, side, 3, 0.32, 0, 2);
    double u;
    bool fromLogo;
    if (frame <= 15) {
        u = ease(frame / 15.0);
        fromLogo = false;
    } else {
        u = ease((frame - 15) / 15.0);
        fromLogo = true;
    }
    const double leaving = side * (1.0 - u), coming = side * u;
    logoFace(c, m, m, leaving, side, fromLogo, 1.0 - 0.35 * u);
    logoFace(c, m + leaving, m, coming, side, !fromLogo, 0.65 + 0.35 * u);
}

void awardGlow(Canvas& c, int frame) {
    // A soft halo that swells and fades, with a ring running outwards.
    const double t = (frame + 0.5) / 14.0, e = std::sin(M_PI * t);
    const double cx = c.width() / 2.0, cy = c.height() / 2.0, r = c.width() / 2.0;
    cairo_t* cr = c.cr();
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * (0.6 + 0.4 * e));
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 0.95, 0.75 * e);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 1, 0.9, 0.30 * e);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 0.9, 0.0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    c.ring(cx, cy, r * (0.45 + 0.45 * t), r * 0.06, rgb(255, 255, 240, 0.7 * (1.0 - t)));
    // Four short glints turning slowly.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, frame * 3.0 * M_PI / 180.0);
    for (int i = 0; i < 4; ++i) {
        cairo_rotate(cr, M_PI / 2);
        cairo_move_to(cr, -r * 0.05, -r * 0.30);
        cairo_line_to(cr, 0, -r * 0.82);
        cairo_line_to(cr, r * 0.05, -r * 0.30);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 0.92, 0.55 * e);
    cairo_fill(cr);
    cairo_restore(cr);
}

void flip(Canvas& c, int frame, bool red) {
    // Frames 0..5 turn the blank face away, 6 is edge-on, 7..11 bring the
    // result face round: red for a star won, grey for one missed.
    const double w = c.width(), h = c.height();
    double width;
    Rgba face;
    if (frame < 6) {
        width = w * std::cos(M_PI / 2 * frame / 6.0);
        const int g = static_cast<int>(225 - 25 * frame / 6.0);
        face = grey(g);
    } else {
        width = w * std::sin(M_PI / 2 * (frame - 6) / 5.0);
        const double shade = 0.8 + 0.2 * (frame - 6) / 5.0;
        face = red ? rgb(static_cast<int>(255 * shade), 0, 0) : grey(static_cast<int>(160 * shade));
    }
    width = std::max(width, 2.0);
    c.rect(std::round((w - width) / 2), 0, std::round(width), h, face);
}

void proLight(Canvas& c, int frame) {
    // A slanted beam that sweeps across the title once per run.
    const double w = c.width(), h = c.height();
    const double x = -90 + (w + 180) * frame / 28.0;
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_matrix_t skew;
    cairo_matrix_init(&skew, 1, 0, -0.35, 1, 0.35 * h / 2, 0);
    cairo_transform(cr, &skew);
    cairo_pattern_t* g = cairo_pattern_create_linear(x - 45, 0, x + 45, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.0, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.85);
    cairo_pattern_add_color_stop_rgba(g, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, x - 45, 0, 90, h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // Soften the top and bottom edges.
    cairo_pattern_t* v = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(v, 0.0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(v, 0.2, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 0.8, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1.0, 0, 0, 0, 1);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_destroy(v);
}

void loadingCube(Canvas& c, int frame) {
    // A red cube seen from above turning about its upright axis; a quarter
    // turn brings it back to where it began, so the fifty frames loop.
    const double angle = M_PI / 2 * frame / 50.0 + M_PI / 4;
    const double tilt = 0.52; // view from above
    const double s = c.width() * 0.30, cx = c.width() / 2.0, cy = c.height() / 2.0 + 2;
    struct V {
        double x, y, z;
    };
    auto project = [&](V p) {
        const double x = p.x * std::cos(angle) + p.z * std::sin(angle);
        const double z = -p.x * std::sin(angle) + p.z * std::cos(angle);
        const double y = p.y * std::cos(tilt) - z * std::sin(tilt);
        return std::pair<double, double>{cx + x * s, cy - y * s};
    };
    auto depth = [&](V p) { return -p.x * std::sin(angle) + p.z * std::cos(angle); };
    const V top[4] = {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}};
    // The four sides, each with its outward normal along x or z.
    struct Side {
        V a, b;
        V normal;
    };
    const Side sides[4] = {{{-1, 0, 1}, {1, 0, 1}, {0, 0, 1}},
                           {{1, 0, 1}, {1, 0, -1}, {1, 0, 0}},
                           {{1, 0, -1}, {-1, 0, -1}, {0, 0, -1}},
                           {{-1, 0, -1}, {-1, 0, 1}, {-1, 0, 0}}};
    for (const Side& sd : sides) {
        // How squarely the side faces the viewer decides whether it shows and how bright it is.
        const double facing = depth(sd.normal);
        if (facing <= 0)
            continue;
        const auto p0 = project({sd.a.x, 1, sd.a.z}), p1 = project({sd.b.x, 1, sd.b.z});
        const auto p2 = project({sd.b.x, -1, sd.b.z}), p3 = project({sd.a.x, -1, sd.a.z});
        // Light from the front left, so the two sides in view always differ.
        const double turnedX = sd.normal.x * std::cos(angle) + sd.normal.z * std::sin(angle);
        const double shade = 0.58 + 0.42 * std::clamp(-0.6 * turnedX + 0.8 * facing, 0.0, 1.0);
        c.polygon({p0, p1, p2, p3}, rgb(static_cast<int>(255 * shade), 0, 0));
    }
    std::vector<std::pair<double, double>> t;
    for (const V& v : top)
        t.push_back(project(v));
    c.polygon(t, rgb(255, 96, 96));
}

} // namespace gen::art
