/*
 * Turns finished Cairo drawings into tightly packed RGBA bytes, copies such images into one
 * another and encodes them as PNG or JPEG. Colour is normally divided by alpha on the way in and
 * multiplied again on the way back to Cairo. The other two pixel modes store colour differently
 * and nothing records which was used, so the caller has to remember it when flattening or
 * converting back.
 */
#include "Pixmap.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace gen {

Pixmap::Pixmap(int w, int h) : m_w(w), m_h(h), m_rgba(static_cast<size_t>(w) * h * 4, 0) {}

// Expects a 32-bit ARGB image surface, which is not checked, and leaves the surface for the caller
// to destroy. The flush completes pending drawing before the memory is read.
Pixmap Pixmap::fromSurface(cairo_surface_t* surface, Pixels mode) {
    cairo_surface_flush(surface);
    Pixmap p(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    for (int y = 0; y < p.m_h; ++y) {
        // Stride is in bytes and may exceed four per pixel, so rows are found through it.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
        for (int x = 0; x < p.m_w; ++x) {
            // Cairo stores a pixel as one native-endian word with alpha on top; shifts therefore
            // work on either byte order.
            const uint32_t v = row[x];
            const int a = v >> 24, r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            uint8_t* d = p.pixel(x, y);
            d[3] = static_cast<uint8_t>(a);
            if (mode == Pixels::Premultiplied) {
                d[0] = static_cast<uint8_t>(r), d[1] = static_cast<uint8_t>(g),
                d[2] = static_cast<uint8_t>(b);
            } else if (mode == Pixels::WhiteMatte) {
                // Colour as if laid over white: multiply blending then darkens by
                // exactly the shadow's strength and leaves clear pixels alone.
                d[0] = static_cast<uint8_t>(std::min(255, r + 255 - a));
                // Black at alpha 128 becomes 0 + 255 - 128 = 127.
                d[1] = static_cast<uint8_t>(std::min(255, g + 255 - a));
                d[2] = static_cast<uint8_t>(std::min(255, b + 255 - a));
            } else if (a == 0) {
                // Keeps a zero alpha away from the divisions below.
                d[0] = d[1] = d[2] = 0;
            } else {
                // Adding a / 2 rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128.
                d[0] = static_cast<uint8_t>(std::min(255, (r * 255 + a / 2) / a));
                d[1] = static_cast<uint8_t>(std::min(255, (g * 255 + a / 2) / a));
                d[2] = static_cast<uint8_t>(std::min(255, (b * 255 + a / 2) / a));
            }
        }
    }
    return p;
}

// Overwrites the target, alpha included, without blending; parts outside it are cut off.
void Pixmap::blit(const Pixmap& src, int x, int y) {
    for (int row = 0; row < src.m_h; ++row) {
        if (y + row < 0 || y + row >= m_h)
            continue;
        // With x = -3, a source 10 wide and a target 8 wide, columns 3 to 9 land on 0 to 6.
        const int x0 = std::max(0, -x), x1 = std::min(src.m_w, m_w - x);
        if (x1 <= x0)
            continue;
        std::memcpy(pixel(x + x0, y + row), src.pixel(x0, row), static_cast<size_t>(x1 - x0) * 4);
    }
}

bool Pixmap::writePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), m_w, m_h, 4, m_rgba.data(), m_w * 4) != 0;
}

bool Pixmap::writeOpaquePng(const std::string& path) const {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(m_w) * m_h * 3);
    for (size_t i = 0, n = static_cast<size_t>(m_w) * m_h; i < n; ++i) {
        // The first pixel that is not opaque drops the RGB copy and writes all four channels
        // instead.
        if (m_rgba[i * 4 + 3] != 255)
            return writePng(path);
        rgb.insert(rgb.end(), &m_rgba[i * 4], &m_rgba[i * 4] + 3);
    }
    return stbi_write_png(path.c_str(), m_w, m_h, 3, rgb.data(), m_w * 3) != 0;
}

bool Pixmap::writeJpeg(const std::string& path, int quality) const {
    // JPEG has no alpha: flatten onto white.
    std::vector<uint8_t> rgb(static_cast<size_t>(m_w) * m_h * 3);
    for (size_t i = 0, n = static_cast<size_t>(m_w) * m_h; i < n; ++i) {
        const int a = m_rgba[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            rgb[i * 3 + c] = static_cast<uint8_t>((m_rgba[i * 4 + c] * a + 255 * (255 - a)) / 255);
    }
    return stbi_write_jpg(path.c_str(), m_w, m_h, 3, rgb.data(), quality) != 0;
}

// The caller owns the returned surface and must destroy it. Premultiplied colour is capped at
// alpha, since Cairo expects no channel to exceed it.
cairo_surface_t* Pixmap::toSurface(bool alreadyPremultiplied) const {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_w, m_h);
    cairo_surface_flush(s);
    const int stride = cairo_image_surface_get_stride(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    for (int y = 0; y < m_h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * stride);
        for (int x = 0; x < m_w; ++x) {
            const uint8_t* p = pixel(x, y);
            const uint32_t a = p[3];
            if (alreadyPremultiplied)
                row[x] = (a << 24) | (std::min<uint32_t>(p[0], a) << 16) |
                         (std::min<uint32_t>(p[1], a) << 8) | std::min<uint32_t>(p[2], a);
            else
                row[x] = (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
        }
    }
    // Tells Cairo that the memory was changed behind its back, so it uses no stale copy.
    cairo_surface_mark_dirty(s);
    return s;
}

} // namespace gen
