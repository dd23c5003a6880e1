/*
 * Lays the entries out in a grid of labelled cells, on as many 1600x1200 PNG pages as they need.
 * write() builds one page at a time on a fresh Canvas: the title, then for each entry a
 * background, the image scaled into its thumbnail box, and its name and size below. Entries only
 * point at their pixels, so the Pixmaps have to outlive the call.
 */
#include "ContactSheet.h"

#include "Canvas.h"
#include "Fonts.h"

#include <algorithm>
#include <cstdio>

namespace gen {

namespace {
constexpr int pageW = 1600, pageH = 1200, cellW = 158, cellH = 164, thumbW = 146, thumbH = 132, top = 44;
// Whole cells only: 1600 / 158 gives 10 columns and (1200 - 44) / 164 gives 7 rows, so a page
// holds 70 entries.
constexpr int cols = pageW / cellW, rows = (pageH - top) / cellH, perPage = cols * rows;
} // namespace

std::vector<std::string> ContactSheet::write(const std::vector<Entry>& entries, const std::string& dir) {
    std::vector<std::string> pages;
    // Rounds up: 70 entries make one page, 71 make two, and an empty list makes none.
    const int pageCount = static_cast<int>((entries.size() + perPage - 1) / perPage);
    const Font& font = Fonts::book();
    for (int p = 0; p < pageCount; ++p) {
        Canvas c(pageW, pageH);
        c.fill(grey(250));
        char title[96];
        std::snprintf(title, sizeof title, "ZINTARA ASSETS  %d / %d", p + 1, pageCount);
        c.text(Fonts::display(), 22, title, 16, 22, Align::Left, style::red);
        for (int i = 0; i < perPage; ++i) {
            const size_t k = static_cast<size_t>(p) * perPage + i;
            if (k >= entries.size())
                break;
            const Entry& e = entries[k];
            const int x = (i % cols) * cellW + (pageW - cols * cellW) / 2, y = top + (i / cols) * cellH;
            const int tx = x + (cellW - thumbW) / 2, ty = y + 4;
            // A dark cell for light that is added, a checker for everything else.
            cairo_t* cr = c.cr();
            if (e.added) {
                c.rect(tx, ty, thumbW, thumbH, grey(30));
            } else {
                for (int cy = 0; cy < thumbH; cy += 12)
                    for (int cx = 0; cx < thumbW; cx += 12)
                        c.rect(tx + cx, ty + cy, std::min(12, thumbW - cx), std::min(12, thumbH - cy),
                               grey(((cx + cy) / 12) % 2 ? 98 : 114));
            }
            const Pixmap& px = *e.pixels;
            // The tighter side decides, with enlargement capped at three times: 292x132 is drawn
            // at 0.5, while 16x16 stops at 48x48. Neither side may be zero, as both are divisors.
            const double scale = std::min(
                {thumbW / static_cast<double>(px.width()), thumbH / static_cast<double>(px.height()), 3.0});
            cairo_surface_t* s = px.toSurface(e.premultiplied);
            const double dw = px.width() * scale, dh = px.height() * scale;
            // The clip and the additive operator last until the restore; without it they would
            // also apply to the labels below.
            cairo_save(cr);
            cairo_rectangle(cr, tx, ty, thumbW, thumbH);
            cairo_clip(cr);
            if (e.added)
                cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            c.drawSurface(s, tx + (thumbW - dw) / 2, ty + (thumbH - dh) / 2, scale);
            cairo_restore(cr);
            cairo_surface_destroy(s);
            char size[32];
            std::snprintf(size, sizeof size, "%dx%d", px.width(), px.height());
            const double px1 = Canvas::fitSize(font, 12, e.name, cellW - 6);
            c.text(font, px1, e.name, x + cellW / 2.0, ty + thumbH + 11, Align::Center, grey(40));
            c.text(font, 10, size, x + cellW / 2.0, ty + thumbH + 24, Align::Center, grey(130));
        }
        char name[64];
        std::snprintf(name, sizeof name, "/contact_sheet_%02d.png", p + 1);
        const std::string path = dir + name;
        // Only pages that were written are returned.
        if (c.pixmap().writePng(path))
            pages.push_back(path);
    }
    return pages;
}

} // namespace gen
