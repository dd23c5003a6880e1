/*
 * Draws shapes, text, blurred shadows and other surfaces onto one ARGB surface through a single
 * cairo context. The shape methods set the colour, add a path and fill or stroke it, which also
 * consumes the path; the path methods only add to it and leave painting to the caller. Colour,
 * line width and line cap stay set on the context after a call, while fill, shadow and drawSurface
 * restore what they change.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gen {

namespace {

// One box-blur pass over an 8-bit mask, along rows (step 1) or columns (step = stride).
void boxPass(unsigned char* data, int count, int lines, int step, int lineStep, int r) {
    // The results overwrite the mask in place, so the sums must read from a copy of the original
    // values.
    std::vector<int> line(static_cast<size_t>(count));
    const int window = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        unsigned char* p = data + static_cast<size_t>(l) * lineStep;
        for (int i = 0; i < count; ++i)
            line[static_cast<size_t>(i)] = p[static_cast<size_t>(i) * step];
        int sum = 0;
        // Pixels beyond the ends count as zero, so the mask fades out towards the canvas edge.
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < count) ? line[static_cast<size_t>(i)] : 0;
        for (int i = 0; i < count; ++i) {
            // Adding half the window rounds to nearest: with r = 2 a sum of 8 gives (8 + 2) / 5 =
            // 2.
            p[static_cast<size_t>(i) * step] = static_cast<unsigned char>((sum + window / 2) / window);
            // Slides the window by one pixel, so the cost does not grow with r. For r = 2 and i =
            // 3, pixel 1 leaves and pixel 6 enters.
            const int out = i - r, in = i + r + 1;
            if (out >= 0)
                sum -= line[static_cast<size_t>(out)];
            if (in < count)
                sum += line[static_cast<size_t>(in)];
        }
    }
}

} // namespace

Canvas::Canvas(int w, int h)
    : m_w(w), m_h(h), m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      m_cr(cairo_create(m_surface)) {}

Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void Canvas::setColor(Rgba c) {
    cairo_set_source_rgba(m_cr, c.r, c.g, c.b, c.a);
}

void Canvas::fill(Rgba c) {
    cairo_save(m_cr);
    // SOURCE replaces the pixels, alpha included, so a transparent colour clears the canvas
    // instead of changing nothing.
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    setColor(c);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

void Canvas::rect(double x, double y, double w, double h, Rgba c) {
    setColor(c);
    cairo_rectangle(m_cr, x, y, w, h);
    cairo_fill(m_cr);
}

void Canvas::roundRectPath(double x, double y, double w, double h, double r) {
    roundRectPath(m_cr, x, y, w, h, r);
}

void Canvas::roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corners overlap; 10 x 6 with r = 8 uses
    // 3.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would join the first arc to any current point with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Canvas::roundRect(double x, double y, double w, double h, double radius, Rgba c) {
    setColor(c);
    roundRectPath(x, y, w, h, radius);
    cairo_fill(m_cr);
}

void Canvas::circle(double cx, double cy, double r, Rgba c) {
    setColor(c);
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(m_cr);
}

// The stroke is centred on r: radius 10 and width 4 cover 8 to 12.
void Canvas::ring(double cx, double cy, double r, double width, Rgba c) {
    setColor(c);
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_line_width(m_cr, width);
    cairo_stroke(m_cr);
}

void Canvas::polygon(const std::vector<std::pair<double, double>>& pts, Rgba c) {
    if (pts.empty())
        return;
    setColor(c);
    cairo_move_to(m_cr, pts[0].first, pts[0].second);
    for (size_t i = 1; i < pts.size(); ++i)
        cairo_line_to(m_cr, pts[i].first, pts[i].second);
    cairo_close_path(m_cr);
    cairo_fill(m_cr);
}

void Canvas::line(double x0, double y0, double x1, double y1, double width, Rgba c) {
    setColor(c);
    cairo_set_line_width(m_cr, width);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(m_cr, x0, y0);
    cairo_line_to(m_cr, x1, y1);
    cairo_stroke(m_cr);
}

// y is the middle of the capitals, not the baseline: a cap height of 14 at y = 50 puts the
// baseline at 57. Centred text 80 wide at x = 100 starts at 60.
void Canvas::textPath(const Font& font, double px, std::string_view s, double x, double y, Align align) {
    const double w = font.width(px, s);
    double left = x;
    if (align == Align::Center)
        left = x - w / 2;
    if (align == Align::Right)
        left = x - w;
    font.appendPath(m_cr, px, s, left, y + font.capHeight(px) / 2);
}

void Canvas::text(const Font& font, double px, std::string_view s, double x, double y, Align align, Rgba c) {
    setColor(c);
    // Drops any pending path, which would otherwise be filled along with the text.
    cairo_new_path(m_cr);
    textPath(font, px, s, x, y, align);
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cr);
}

// Only ever shrinks, taking width as proportional to size: 40 px text that is 200 wide comes back
// as 30 px for a limit of 150.
double Canvas::fitSize(const Font& font, double px, std::string_view s, double maxWidth) {
    const double w = font.width(px, s);
    return w <= maxWidth ? px : px * maxWidth / w;
}

// The shape callback should only add a path, because the fill happens here on a separate mask. The
// opacity comes from alpha; colour.a is ignored. Parts outside the canvas are cut off before the
// blur.
void Canvas::shadow(const std::function<void(cairo_t*)>& shape, int r, double alpha, double dx, double dy,
                    Rgba colour) {
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, m_w, m_h);
    cairo_t* mc = cairo_create(mask);
    cairo_translate(mc, dx, dy);
    cairo_set_source_rgba(mc, 0, 0, 0, 1);
    shape(mc);
    cairo_fill(mc);
    cairo_destroy(mc);
    // Cairo must finish its drawing before the bytes are touched directly, and be told afterwards
    // that they changed.
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    // Three box passes approximate a Gaussian.
    for (int pass = 0; pass < 3 && r > 0; ++pass) {
        // Rows first, then columns with the two steps swapped. Three rounds spread the edge by up
        // to 3 * r pixels; r = 0 leaves it sharp.
        boxPass(data, m_w, m_h, 1, stride, r);
        boxPass(data, m_h, m_w, stride, 1, r);
    }
    cairo_surface_mark_dirty(mask);
    cairo_save(m_cr);
    cairo_set_source_rgba(m_cr, colour.r, colour.g, colour.b, alpha);
    cairo_mask_surface(m_cr, mask, 0, 0);
    cairo_restore(m_cr);
    cairo_surface_destroy(mask);
}

void Canvas::rectShadow(double x, double y, double w, double h, int r, double alpha, double dx, double dy) {
    shadow([=](cairo_t* c) { cairo_rectangle(c, x, y, w, h); }, r, alpha, dx, dy);
}

void Canvas::drawSurface(cairo_surface_t* s, double x, double y, double scale) {
    cairo_save(m_cr);
    // Translating before scaling keeps x and y in canvas units: at x = 100 and scale 0.5, source
    // column 10 lands at 105.
    cairo_translate(m_cr, x, y);
    cairo_scale(m_cr, scale, scale);
    cairo_set_source_surface(m_cr, s, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the source.
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
    cairo_paint(m_cr);
    cairo_restore(m_cr);
}

Pixmap Canvas::pixmap(Pixmap::Pixels mode) const {
    return Pixmap::fromSurface(m_surface, mode);
}

} // namespace gen
