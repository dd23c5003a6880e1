/*
 * Collects named images, finds a page size that holds them all, then produces the page and the
 * property list describing it. Call pack() after the last add() and before page() or plist(),
 * because both read the positions and page size it stores. Frames are neither trimmed nor rotated.
 */
#include "SheetPacker.h"

#include <stb_rect_pack.h>

#include <algorithm>
#include <sstream>

namespace gen {

namespace {
constexpr int padding = 2; // keeps neighbouring frames from bleeding when scaled
}

void SheetPacker::add(std::string name, Pixmap pixels) {
    m_frames.push_back({std::move(name), std::move(pixels)});
}

bool SheetPacker::tryPack(int w, int h) {
    // One node per column lets the packer work to the exact pixel rather than rounding widths up.
    std::vector<stbrp_node> nodes(static_cast<size_t>(w));
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
    std::vector<stbrp_rect> rects(m_frames.size());
    for (size_t i = 0; i < m_frames.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // The padding lies to the right of and below the frame, whose pixels start at the
        // rectangle's corner.
        rects[i].w = m_frames[i].pixels.width() + padding;
        rects[i].h = m_frames[i].pixels.height() + padding;
    }
    if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())))
        return false;
    int usedH = 0;
    for (const stbrp_rect& r : rects) {
        m_frames[static_cast<size_t>(r.id)].x = r.x;
        m_frames[static_cast<size_t>(r.id)].y = r.y;
        usedH = std::max(usedH, r.y + r.h);
    }
    // Reached only when everything fitted. The height shrinks to the rows used, while the width
    // stays a power of two.
    m_w = w;
    m_h = usedH;
    return true;
}

bool SheetPacker::pack() {
    long area = 0;
    int widest = 0;
    for (const Frame& f : m_frames) {
        area += static_cast<long>(f.pixels.width() + padding) * (f.pixels.height() + padding);
        widest = std::max(widest, f.pixels.width() + padding);
    }
    // The narrowest power-of-two width (2048 at most when it can be) whose
    // page is at most twice as tall as it is wide.
    for (int w = 256; w <= 4096; w *= 2) {
        // Skips widths that cannot work: an area of 600000 exceeds 2 * 512 * 512 = 524288, so the
        // search starts at 1024.
        if (w < widest || 2L * w * w < area)
            continue;
        if (tryPack(w, std::min(2 * w, 4096)))
            return true;
    }
    return false;
}

Pixmap SheetPacker::page() const {
    Pixmap p(m_w, m_h);
    for (const Frame& f : m_frames)
        p.blit(f.pixels, f.x, f.y);
    return p;
}

std::string SheetPacker::plist() const {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    o << "  <key>texture</key><string>" << m_name << ".png</string>\n";
    o << "  <key>frames</key>\n  <dict>\n";
    for (const Frame& f : m_frames) {
        const int w = f.pixels.width(), h = f.pixels.height();
        o << "    <key>" << f.name << "</key>\n    <dict>\n";
        // The rectangle leaves out the padding, so the engine samples only the frame's own pixels.
        o << "      <key>rect</key><string>{" << f.x << "," << f.y << "," << w << "," << h << "}</string>\n";
        o << "      <key>offset</key><string>{0,0}</string>\n";
        o << "      <key>rotated</key><false/>\n";
        o << "      <key>original</key><string>{" << w << "," << h << "}</string>\n";
        o << "    </dict>\n";
    }
    o << "  </dict>\n</dict>\n</plist>\n";
    return o.str();
}

} // namespace gen
