#pragma once
// A finished image in straight (non-premultiplied) RGBA, ready to be written
// or copied into a sheet page.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

class Pixmap {
  public:
    // How a Cairo drawing becomes file pixels.
    enum class Pixels {
        Straight,      // ordinary alpha blending
        Premultiplied, // colour already scaled by alpha: for (one, one) and (one, 1 - alpha) blending
        WhiteMatte,    // transparent and shadow pixels carry white-matted colour, for multiply blending
    };

    Pixmap() = default;
    Pixmap(int w, int h);
    static Pixmap fromSurface(cairo_surface_t* surface, Pixels mode = Pixels::Straight);

    int width() const { return m_w; }
    int height() const { return m_h; }
    bool empty() const { return m_w == 0 || m_h == 0; }
    const uint8_t* data() const { return m_rgba.data(); }
    uint8_t* pixel(int x, int y) { return &m_rgba[(static_cast<size_t>(y) * m_w + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &m_rgba[(static_cast<size_t>(y) * m_w + x) * 4]; }

    void blit(const Pixmap& src, int x, int y);
    bool writePng(const std::string& path) const;
    // Without the alpha channel when every pixel is opaque: the same
    // pixels, a quarter less to inflate and a smaller file.
    bool writeOpaquePng(const std::string& path) const;
    bool writeJpeg(const std::string& path, int quality) const;
    // A premultiplied Cairo surface of the pixels, for drawing them (contact sheet).
    cairo_surface_t* toSurface(bool alreadyPremultiplied = false) const;

  private:
    int m_w = 0, m_h = 0;
    std::vector<uint8_t> m_rgba;
};

} // namespace gen
