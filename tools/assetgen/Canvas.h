#pragma once
// A Cairo drawing surface with the handful of shapes the art is made of.
// Coordinates are pixels with the origin at the top left.
#include "Font.h"
#include "Pixmap.h"
#include "Style.h"

#include <cairo.h>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace gen {

enum class Align { Left, Center, Right };

class Canvas {
  public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return m_w; }
    int height() const { return m_h; }
    cairo_t* cr() { return m_cr; }
    cairo_surface_t* surface() { return m_surface; }

    void setColor(Rgba c);
    void fill(Rgba c);
    void rect(double x, double y, double w, double h, Rgba c);
    void roundRect(double x, double y, double w, double h, double radius, Rgba c);
    void circle(double cx, double cy, double r, Rgba c);
    void ring(double cx, double cy, double r, double width, Rgba c);
    void polygon(const std::vector<std::pair<double, double>>& pts, Rgba c);
    void line(double x0, double y0, double x1, double y1, double width, Rgba c);

    // Adds a rounded rectangle to the current path (of this canvas, or of
    // another context such as a shadow's mask).
    void roundRectPath(double x, double y, double w, double h, double radius);
    static void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);

    // Text: y is the middle of the capital letters, so capitals sit centred on it.
    void text(const Font& font, double px, std::string_view s, double x, double y, Align align, Rgba c);
    void textPath(const Font& font, double px, std::string_view s, double x, double y, Align align);
    // Largest size up to `px` at which `s` fits in `maxWidth`.
    static double fitSize(const Font& font, double px, std::string_view s, double maxWidth);

    // A blurred black copy of the shape that `shape` adds to the path,
    // drawn now (so draw it before the body it lies under).
    void shadow(const std::function<void(cairo_t*)>& shape, int blurRadius, double alpha, double dx,
                double dy, Rgba colour = rgb(0, 0, 0));
    // The same for a rectangle.
    void rectShadow(double x, double y, double w, double h, int blurRadius, double alpha, double dx,
                    double dy);

    void drawSurface(cairo_surface_t* s, double x, double y, double scale = 1.0);

    Pixmap pixmap(Pixmap::Pixels mode = Pixmap::Pixels::Straight) const;

  private:
    int m_w, m_h;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

} // namespace gen
