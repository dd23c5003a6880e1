/*
 * Composes sample game screens from images that are already drawn and saves each as a numbered
 * PNG. write() makes a fresh Screen for each drawing function, which calls put() and text() from
 * back to front, so the order of calls decides what covers what. Positions are in design units
 * with y up, and Screen flips them to the canvas's y down. A missing image is reported on stderr
 * and skipped, so the rest of the screen still appears. Some screens start by drawing another one
 * in full and laying a window over it.
 */
#include "MockScreens.h"

#include "Canvas.h"
#include "Fonts.h"

#include <cmath>
#include <cstdio>
#include <functional>

namespace gen {

namespace {

constexpr int W = 1136, H = 640;
// The centre is (568, 320); layouts below are mostly offsets from it.
constexpr double cx = W / 2.0, cy = H / 2.0;

// How put() places an image. Opacity runs from 0 to 255. ax and ay name the point of the image
// that lands on the given position, as fractions from its bottom left corner, and rotation and
// scale work around that point. A negative sx mirrors the image.
struct Put {
    Rgba tint = style::white;
    double opacity = 255;
    double rotation = 0; // degrees, clockwise as on screen
    double sx = 1, sy = 1;
    double ax = 0.5, ay = 0.5;
};

// One screen in design units (origin bottom left, y up).
class Screen {
  public:
    Screen(const std::map<std::string, const Pixmap*>& images, const std::map<std::string, bool>& added)
        : m_images(images), m_added(added) {
        m_c.fill(style::white);
    }

    Canvas& canvas() { return m_c; }
    // A missing image gives 0 by 0, so callers that derive corners from the size end up at the
    // image's centre and carry on.
    std::pair<int, int> size(const std::string& name) const {
        auto it = m_images.find(name);
        return it == m_images.end() ? std::pair<int, int>{0, 0}
                                    : std::pair<int, int>{it->second->width(), it->second->height()};
    }

    // Draws an image with its anchor at (x, y). The cairo calls apply to the image in reverse:
    // anchor shift first, then scale, then rotation, then the move into place. So scale acts along
    // the image's own axes, whatever the rotation.
    void put(const std::string& name, double x, double y, const Put& p = {}) {
        auto it = m_images.find(name);
        if (it == m_images.end()) {
            std::fprintf(stderr, "mock screens: no image %s\n", name.c_str());
            return;
        }
        const Pixmap& px = *it->second;
        // count() guards at(), which would throw for a name not in the map; such an image is
        // blended normally.
        const bool add = m_added.count(name) && m_added.at(name);
        cairo_surface_t* s = tinted(px, p.tint, add);
        cairo_t* cr = m_c.cr();
        // Save and restore keep the matrix, source and operator of this image from leaking into
        // the next call.
        cairo_save(cr);
        // Flips the position but not the image: y = 576 becomes 64 units from the top, and the
        // picture stays upright.
        cairo_translate(cr, x, H - y);
        // With y pointing down, cairo turns clockwise for positive angles, which is the sense Put
        // promises.
        cairo_rotate(cr, p.rotation * M_PI / 180.0);
        cairo_scale(cr, p.sx, p.sy);
        // Pixel rows count from the top, hence 1 - ay. For an image 100 high, ay = 0 moves it up
        // by 100 so its bottom edge sits on y; ay = 1 moves it by 0 so its top edge does.
        cairo_translate(cr, -p.ax * px.width(), -(1 - p.ay) * px.height());
        cairo_set_source_surface(cr, s, 0, 0);
        // Adds the image's light to what is already there, so it can brighten but not darken; over
        // pure white it leaves no trace.
        if (add)
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
        cairo_paint_with_alpha(cr, p.opacity / 255.0);
        cairo_restore(cr);
        // tinted() hands over a new surface with each call, and this releases it.
        cairo_surface_destroy(s);
    }

    // Takes y upwards like put() and flips it here.
    void text(std::string_view s, const Font& f, double px, double x, double y, Rgba c,
              Align a = Align::Center) {
        m_c.text(f, px, s, x, H - y, a, c);
    }

    // Caption strip in the top left corner. It draws straight on the canvas, so these numbers
    // count from the top: 13 is the middle of the 26 high strip.
    void title(std::string_view s) {
        m_c.rect(0, 0, 300, 26, rgb(0, 0, 0, 0.6));
        m_c.text(Fonts::book(), 15, s, 8, 13, Align::Left, style::white);
    }

  private:
    // Works on a copy because the source pixels are shared by later screens. Tint channels have to
    // lie within 0 to 1 for the result to fit a byte; fractions are cut off, so 255 * 0.5 gives
    // 127. Alpha is left alone. The caller owns the returned surface.
    cairo_surface_t* tinted(const Pixmap& px, Rgba t, bool premultiplied) {
        Pixmap copy = px;
        for (int y = 0; y < copy.height(); ++y)
            for (int x = 0; x < copy.width(); ++x) {
                uint8_t* p = copy.pixel(x, y);
                p[0] = static_cast<uint8_t>(p[0] * t.r);
                p[1] = static_cast<uint8_t>(p[1] * t.g);
                p[2] = static_cast<uint8_t>(p[2] * t.b);
            }
        return copy.toSurface(premultiplied);
    }

    // References, not copies: both maps, and the pixmaps the first one points to, must outlive the
    // Screen.
    const std::map<std::string, const Pixmap*>& m_images;
    const std::map<std::string, bool>& m_added;
    Canvas m_c{W, H};
};

// A Put with just the tint set; the other fields keep their defaults.
Put tint(Rgba c) {
    Put p;
    p.tint = c;
    return p;
}

// Shading laid over a finished menu, so it is called after the content and before the title. The
// second image hangs by its top edge at 320 + 360 = 680, which is 40 units above the visible area.
void edges(Screen& s) {
    Put dodge;
    dodge.opacity = 190;
    s.put("edge_dodge.png", cx, cy, dodge);
    Put burn;
    burn.ay = 1;
    s.put("center_burn.png", cx, cy + 360, burn);
}

void mainMenu(Screen& s) {
    struct B {
        double x, y;
        const char* frame;
    };
    // Offsets are from the screen centre. The captions further down repeat the offsets of the
    // blocks they sit on, so moving a block means moving its caption too: t_question0.png at
    // (-384, -128) belongs to the second entry.
    const B blocks[] = {
        {-128, 128, "1x1_grey_s-1.png"},  {-384, -128, "1x1_red_s.png"},   {256, 256, "logolike_000.png"},
        {0, -128, "1x1_grey_s-1.png"},    {256, 64, "1x2h_grey_s-1.png"},  {-192, -128, "1x2w_grey.png"},
        {384, 0, "1x3h_grey.png"},        {-317, -256, "1x4w_grey_s.png"}, {-256, 256, "1x3w_red_s.png"},
        {192, -128, "1x2w_grey_s-2.png"}, {0, 0, "1x3w_red_s.png"},        {128, -256, "1x3w_grey_s.png"},
        {509, -64, "1x4h_grey_s-1.png"},  {-509, 64, "1x4h_grey_s-2.png"}, {64, 192, "2x2_grey-1.png"},
        {-320, 64, "2x2_grey-2.png"},     {446, 256, "1x2w_grey_s-1.png"}, {384, -256, "1x1_grey_s-1.png"}};
    for (const B& b : blocks)
        s.put(b.frame, cx + b.x, cy + b.y);
    s.put("t_question0.png", cx - 384, cy - 128);
    s.put("t_play0.png", cx, cy);
    s.put("t_stats0.png", cx - 256, cy + 256);
    s.put("t_settings0.png", cx, cy - 128);
    s.put("t_workout0.png", cx + 192, cy - 128);
    s.put("1x1_facebook_s.png", cx + 384, cy - 256);
    s.put("badge.png", cx - 63, cy + 189);
    Put marker;
    // Three quarters of a turn clockwise, the same as a quarter turn anticlockwise.
    marker.rotation = 270;
    s.put("white_marker.png", cx + 342, cy - 248, marker);
    s.put("t_share.png", cx + 128, cy - 256);
    edges(s);
    s.title("main menu");
}

// Draws one page of ten levels: indexes 0 to 9 for beginners, 10 to 19 for pro. The tables cover
// both pages, so each needs an entry for all twenty levels.
void levelMenu(Screen& s, bool pro) {
    // x and y are the box's offset from the centre, grey its shade while it has no stars, and dx
    // and dy nudge its row of dots.
    struct L {
        double x, y;
        int grey;
        int dx, dy;
    };
    const L levels[20] = {
        {-320, 64, 186, 1, -2},   {-128, 64, 173, 2, -1}, {64, 192, 161, 0, -2},    {64, 0, 209, 2, -2},
        {256, 128, 189, -1, -66}, {384, 256, 212, 1, -1}, {384, 0, 209, 1, -3},     {-384, -128, 171, 1, -1},
        {-192, -128, 207, 2, -1}, {64, -256, 196, 5, 1},  {-192, 128, 173, 0, -2},  {0, 256, 135, 0, -2},
        {128, 192, 148, 0, -2},   {320, 192, 199, 0, -1}, {-320, -64, 209, 0, -2},  {0, 0, 176, 0, -2},
        {256, 0, 209, 0, -2},     {384, -64, 178, 0, -2}, {-128, -192, 186, 0, -2}, {128, -256, 201, 0, -2}};
    // Sample scores. The first ten add up to 5 + 3 + 1 = 9 and the last ten to 4 + 2 + 5 = 11, the
    // totals written in the POINTS text below; change them together.
    const int stars[20] = {5, 3, 1, 0, 0, 0, 0, 0, 0, 0, 4, 2, 5, 0, 0, 0, 0, 0, 0, 0};
    const char* marks[3] = {"miniaward_eye.png", "miniaward_star.png", "miniaward_lightning.png"};
    // Values 1 to 3 pick from marks after subtracting one. They matter just for levels with five
    // stars: level 1 has 2 and gets the star, level 13 has 3 and gets the lightning.
    const int kinds[20] = {2, 1, 2, 1, 3, 1, 3, 2, 1, 2, 2, 2, 3, 2, 3, 3, 1, 3, 2, 1};
    const int first = pro ? 10 : 0;
    for (int i = first; i < first + 10; ++i) {
        const L& l = levels[i];
        Rgba colour = grey(l.grey);
        // Tested from the highest score down, since five stars would also pass the lower tests.
        // Level 11 with 4 stars takes the middle shade, and a level without stars keeps its grey.
        if (stars[i] >= 5)
            colour = rgb(200, 0, 0);
        else if (stars[i] >= 3)
            colour = rgb(237, 72, 72);
        else if (stars[i] >= 1)
            colour = rgb(255, 134, 134);
        const std::string box = std::to_string(i + 1) + "_box_grey.png";
        const double x = cx + l.x, y = cy + l.y;
        s.put(box, x, y, tint(colour));
        if (stars[i] > 0)
            for (int j = 0; j < 5; ++j) {
                Put dot;
                // Earned stars are solid and the rest faint: level 2 with 3 stars shows three dots
                // at 255 and two at 60.
                dot.opacity = j < stars[i] ? 255 : 60;
                // Level 1 has x = 248, y = 384 and nudges (1, -2), so its dots run from 225 to 273
                // in steps of 12, at y = 344.
                s.put("white_dot.png", x - 24 + l.dx + 12 * j, y - 38 + l.dy, dot);
            }
        // The second level of each page, 2 or 12, uses its _1 picture, so both pictures of the
        // number images get seen.
        s.put(std::to_string(i + 1) + (i == first + 1 ? "_1.png" : "_0.png"), x, y);
        if (stars[i] == 5) {
            // The box's own size gives its top right corner, and the mark sits 20 units in from
            // both edges. Boxes differ in size, so a fixed offset would not do.
            const auto [w, h] = s.size(box);
            s.put(marks[kinds[i] - 1], x + w / 2.0 - 20, y + h / 2.0 - 20);
        }
        // Past the newest open level (the first without stars) every level is locked.
        if (i > 0 && stars[i] == 0 && stars[i - 1] == 0) {
            const auto [w, h] = s.size(box);
            s.put("level_lock.png", x + w / 2.0 - 20, y + h / 2.0 - 22);
        }
    }
    s.put("extras_box_red.png", cx + 128, cy - 128, tint(style::red));
    s.put("t_stats0.png", cx + 128, cy - 128);
    s.put("menu_box_red.png", cx - 320, cy - 256, tint(style::red));
    s.put("t_menu0.png", cx - 320, cy - 256);
    s.put("next_box_red.png", cx + 445, cy - 256, tint(style::red));
    // The same corner leads on from the beginner page and back from the pro page.
    s.put(pro ? "t_back0.png" : "t_next0.png", cx + 445, cy - 256);
    s.put(pro ? "zagolovok_box_grey_2.png" : "zagolovok_box_grey_1.png", cx - 317, cy + 256, tint(grey(196)));
    s.put("box1x4h_grey-1.png", cx - 509, cy - 64, tint(grey(196)));
    s.put("box1x4h_grey-2.png", cx + 509, cy + 64, tint(grey(196)));
    s.text(pro ? "POINTS: 11/50" : "POINTS: 9/50", Fonts::display(), 19, cx - 258, cy + 218, grey(160));
    if (pro)
        s.put("pro_light_012.png", cx - 259, cy + 265);
    edges(s);
    s.title(pro ? "level menu, pro levels" : "level menu, beginner levels");
}

void statsMenu(Screen& s) {
    struct B {
        const char* image;
        double x, y;
        Rgba colour;
    };
    // One box image serves several blocks, told apart by tint; box2x2_s.png appears three times.
    // The captions and awards drawn afterwards repeat these offsets.
    const B blocks[] = {{"box_2x1_s.png", -320, -256, style::red},
                        {"rank_box_red.png", 381, -256, style::red},
                        {"box1x4h_grey-1.png", -509, -64, grey(219)},
                        {"box1x4h_grey-2.png", 509, 64, grey(219)},
                        {"zagolovok_stat_grey.png", -253, 256, grey(214)},
                        {"box_1x1_s.png", 384, 256, grey(201)},
                        {"box_1x3_s.png", -384, 0, grey(229)},
                        {"box_1x3.png", -256, 0, grey(196)},
                        {"box_1x1.png", -128, -256, grey(196)},
                        {"box2x2_s.png", -64, 64, grey(212)},
                        {"box2x2.png", 192, 192, grey(168)},
                        {"box2x2_s.png", 64, -192, grey(209)},
                        {"box2x2_s.png", 320, -64, grey(219)},
                        {"box_1x1_s.png", -128, -128, style::white},
                        {"box_1x1_s.png", 128, 0, grey(192)},
                        {"box_1x1_s.png", 384, 128, style::white}};
    for (const B& b : blocks)
        s.put(b.image, cx + b.x, cy + b.y, tint(b.colour));
    s.put("t_menu0.png", cx - 320, cy - 256);
    s.put("t_rank0.png", cx + 381, cy - 256);
    s.put("award_eye.png", cx - 128, cy - 128);
    s.put("award_lightning_off.png", cx + 128, cy);
    s.put("award_star.png", cx + 384, cy + 128);
    s.put("aglow_006.png", cx + 384, cy + 128);
    s.put("t_memory.png", cx + 192, cy + 192);
    s.put("t_attention.png", cx + 64, cy - 192);
    s.put("t_reaction.png", cx + 320, cy - 64);
    // One Put is reused for the markers, so its rotation has to be set again whenever the
    // direction changes, as it is before the progress pointer below.
    Put m;
    m.rotation = -90;
    s.put("result_marker.png", cx + 192 + 105, cy + 192 - 64, m);
    m.rotation = 90;
    s.put("result_marker.png", cx + 64 - 110, cy - 192 + 65, m);
    s.put("result_marker.png", cx + 320 - 109, cy - 64 + 64, m);
    const Font& book = Fonts::book();
    const Font& disp = Fonts::display();
    s.text("5 Of 8 AWARDS", book, 24, cx + 192 + 83, cy + 192 - 68, grey(0), Align::Right);
    s.text("1 Of 6 AWARDS", book, 24, cx + 64 - 93, cy - 192 + 28, grey(0), Align::Left);
    s.text("0 Of 6 AWARDS", book, 24, cx + 320 - 81, cy - 64 + 25, grey(0), Align::Left);
    s.text("AVAILABLE", book, 24, cx - 64 + 110, cy + 64 - 35 + 14, grey(0), Align::Right);
    s.text("CHEATS", book, 24, cx - 64 + 110, cy + 64 - 35 - 14, grey(0), Align::Right);
    s.text("44", disp, 72, cx - 64 + 115, cy + 64 + 25, style::red, Align::Right);
    // Progress: 35 %, the bar in block 6 and the pointer on block 7's left edge.
    const double h6 = 380, f = 0.35, bottom = cy - 190;
    Put bar = tint(style::red);
    // Anchored at its bottom edge, so scaling makes the bar grow upwards from a fixed foot.
    bar.ay = 0;
    // A fifth of the height is always filled and progress covers the rest: 0.2 + 0.8 * 0.35 =
    // 0.48. For an image 380 high that is 182.4, so the bar ends at 312.4.
    bar.sy = 0.2 + 0.8 * f;
    s.put("box_1x3.png", cx - 384 - 62, bottom, bar);
    s.put("t_game_progress.png", cx - 384, bottom + 0.2 * h6 + f * 0.8 * h6 + 22 - 35);
    m.rotation = -90;
    // Same height as the top of the bar: 130 + 76 + 106.4 = 312.4. The caption and the percentage
    // are offset from that level too.
    s.put("result_marker.png", cx - 256 - 62 + 5, bottom + 0.2 * h6 + f * 0.8 * h6, m);
    s.text("35%", disp, 36, cx - 256 - 62 + 62 - 40, bottom + 0.2 * h6 + f * 0.8 * h6 + 14, style::red,
           Align::Left);
    edges(s);
    s.title("statistics");
}

void friends(Screen& s) {
    s.put("rank_box_grey.png", cx - 317, cy + 256, tint(grey(115)));
    s.put("zagolovok_rank_grey.png", cx - 317, cy + 256);
    s.put("box_1x3w_s.png", cx + 128, cy + 256, tint(grey(148)));
    s.put("t_invite.png", cx + 128, cy + 256);
    s.put("box_1x1_s.png", cx + 384, cy + 256, tint(rgb(8, 104, 192)));
    s.put("extras_facebook.png", cx + 384, cy + 256);
    s.put("box1x4h.png", cx + 509, cy + 64, tint(grey(196)));
    s.put("box1x4h.png", cx - 509, cy - 64, tint(grey(196)));
    s.put("box_7x4.png", cx, cy, tint(grey(227)));
    s.put("box_1x2w.png", cx - 320, cy - 256, tint(style::red));
    s.put("rank_back0.png", cx - 320, cy - 256);
    s.put("box_1x2w.png", cx - 64, cy - 256, tint(grey(209)));
    s.put("rank_box_grey.png", cx + 316, cy - 256, tint(grey(201)));
    // Three rows of the table, bottom up; row 2 is the top one (#1).
    const double left = cx - 445, base = cy - 189;
    const char* names[] = {"Anna Berg", "ME", "Tom Reed"};
    const int counts[3][3] = {{0, 1, 0}, {2, 5, 1}, {4, 6, 3}};
    // The rows count upwards but the rank counts down: i = 0 is the lowest row and shows #3.
    for (int i = 0; i < 3; ++i) {
        const double y0 = base + 98 * i;
        Put row;
        // Anchored at the bottom left corner, so a row starts exactly at (left, y0). Its contents
        // are centred on y0 + 49, half of the 98 unit step.
        row.ax = 0;
        row.ay = 0;
        s.put(i % 2 ? "plashka_grey_dark.png" : "plashka_grey_lite.png", left, y0, row);
        Put photo;
        // Only the horizontal anchor moves to the left edge; vertically the photo stays centred on
        // its row.
        photo.ax = 0;
        photo.sx = photo.sy = 0.68;
        s.put("fb_user_icon.jpg", left + 100, y0 + 49, photo);
        s.text("#" + std::to_string(3 - i), Fonts::display(), 26, left + 50, y0 + 49, style::red);
        // The middle row is the player's own and stands out by font, size and colour.
        if (i == 1)
            s.text(names[i], Fonts::display(), 26, left + 180, y0 + 49, rgb(245, 0, 0), Align::Left);
        else
            s.text(names[i], Fonts::book(), 24, left + 180, y0 + 49, grey(0), Align::Left);
        const char* medals[] = {"rank_award_eye.png", "rank_award_star.png", "rank_award_lightning.png"};
        for (int k = 0; k < 3; ++k) {
            const double x = left + 548 + 120 * k;
            // A count of zero swaps the medal for the empty picture and greys the number: the
            // lowest row, 0 1 0, shows one medal between two blanks.
            s.put(counts[i][k] ? medals[k] : "rank_no_award.png", x, y0 + 49);
            s.text("x" + std::to_string(counts[i][k]), Fonts::display(), 25, x + 37, y0 + 49,
                   counts[i][k] ? rgb(245, 0, 0) : grey(137), Align::Left);
        }
    }
    s.put("rank_separator.png", cx + 60, cy);
    // The shadow comes after the rows so that it falls on them.
    s.put("box_7x4_shadow.png", cx, cy);
    edges(s);
    s.title("friends ranking");
}

// The level frame's panel, dropped to `depth` below the top.
struct Panel {
    double x, y; // centre on screen
    double pcx = 568, pcy = 250;
    explicit Panel(double depth) : x(cx), y(H + 250 - depth) {}
    double sx(double px) const { return x - pcx + px; }
    double sy(double py) const { return y - pcy + py; }
};

// The parts the level panels share, background first. middle and right may be null to leave that
// button out; left is always drawn and needs a name. The buttons sit at panel height 50, at x =
// 218, 568 and 918.
void panelCommon(Screen& s, const Panel& p, const char* left, const char* middle, const char* right) {
    s.put("dropmenu_background.png", p.x, p.y);
    s.put("separator.png", p.sx(p.pcx), p.sy(87));
    Put tri;
    tri.rotation = 180;
    s.put("red_triangle.png", p.sx(p.pcx), p.sy(0), tri);
    s.put(left, p.sx(p.pcx - 350), p.sy(p.pcy - 200));
    if (middle)
        s.put(middle, p.sx(p.pcx), p.sy(p.pcy - 200));
    if (right)
        s.put(right, p.sx(p.pcx + 350), p.sy(p.pcy - 200));
}

void levelUnderShade(Screen& s) {
    s.put("universal_game_background.png", cx, cy);
    const double place[7][2] = {{-318, 53},  {-106, 53}, {106, 53}, {318, 53},
                                {-212, -51}, {0, -51},   {212, -51}};
    // Four boxes above and three below, centred as rows; the first three are green, the others
    // red.
    for (int i = 0; i < 7; ++i)
        s.put("whitebox_102x102_s.png", cx + place[i][0], cy + place[i][1],
              tint(i < 3 ? style::green : style::red));
    // A white veil of about 39 percent over the level, so it has to come after the boxes and
    // before the panel.
    s.canvas().rect(0, 0, W, H, style::white.withAlpha(100 / 255.0));
}

void resultPanel(Screen& s) {
    levelUnderShade(s);
    // Depth 475 puts the panel's zero line at y = 165, so the heading at 418 lands on 583.
    Panel p(475);
    panelCommon(s, p, "menu_button0.png", "restart_button0.png", "next_button0.png");
    const Font& disp = Fonts::display();
    s.text("LEVEL COMPLETE!", disp, 60, p.sx(p.pcx), p.sy(418), style::red);
    s.text("MISTAKES: 0", disp, 24, p.sx(p.pcx), p.sy(371), style::red);
    s.put("separator.png", p.sx(p.pcx), p.sy(259));
    // Five discs 72 apart, from x = 422 to 710, numbered 5 down to 1.
    for (int i = 0; i < 5; ++i) {
        const double bx = p.sx(p.pcx - 146 + 72 * i);
        s.put("flip_red_011.png", bx, p.sy(315));
        s.text(std::to_string(5 - i), disp, 24, bx, p.sy(315), style::white);
    }
    // Points 33 units right of the last disc, at x = 743, with its number just underneath. Both
    // repeat the 72 * 4 step of the loop, so they have to follow a change to it.
    s.put("result_marker.png", p.sx(p.pcx - 146 + 72 * 4 + 33), p.sy(267));
    s.text("0", disp, 24, p.sx(p.pcx - 146 + 72 * 4 + 33), p.sy(267 - 15 - 13), style::red);
    s.put("award_star.png", p.sx(p.pcx + 229), p.sy(315));
    s.put("award_ribbon.png", p.sx(p.pcx + 249), p.sy(275));
    s.put("aglow_007.png", p.sx(p.pcx + 229), p.sy(315));
    s.text("Your skills are awesome!", disp, 26, p.sx(p.pcx), p.sy(213), grey(120));
    s.text("You earned award for strong memory!", disp, 26, p.sx(p.pcx), p.sy(213 - 40), grey(120));
    // Measured so that the logo can follow the end of the centred line. Size and wording must
    // match the text() call below. A width of 600 would put the logo at 568 + 300 + 62 = 930.
    const double shareW = disp.width(26, "SHOW YOUR AWARD TO YOUR FRIENDS!");
    s.text("SHOW YOUR AWARD TO YOUR FRIENDS!", disp, 26, p.sx(p.pcx), p.sy(123), style::red);
    s.put("facebook_logo.png", p.sx(p.pcx + shareW / 2 + 72 - 10), p.sy(123 + 13 + 5));
    s.title("level frame: result screen (drop depth 475)");
}

void failedPanel(Screen& s) {
    levelUnderShade(s);
    // Here the zero line is 640 - 274 = 366. The three wide buttons use negative heights and hang
    // below the panel, at y = 316, 241 and 166.
    Panel p(274);
    panelCommon(s, p, "menu_button0.png", "restart_button0.png", "skip_button0.png");
    const Font& disp = Fonts::display();
    s.text("ROUND FAILED!", disp, 80, p.sx(p.pcx), p.sy(196), style::red);
    s.text("Available cheats: 2", disp, 30, p.sx(p.pcx), p.sy(131), grey(90));
    s.put("646x56_white_button.png", p.sx(p.pcx), p.sy(-50), tint(grey(160)));
    s.text("SKIP ROUND FOR 1 CHEAT", disp, 33, p.sx(p.pcx), p.sy(-50 - 5), style::white);
    s.put("646x56_white_button.png", p.sx(p.pcx), p.sy(-125), tint(grey(160)));
    s.text("SKIP LEVEL FOR 3 CHEATS", disp, 33, p.sx(p.pcx), p.sy(-125 - 3), style::white);
    s.put("646x56_white_button.png", p.sx(p.pcx), p.sy(-200), tint(style::red));
    s.text("GET CHEATS", disp, 48, p.sx(p.pcx), p.sy(-200 - 5), style::white);
    s.title("level frame: failed round with the skip offer (depth 274)");
}

// The panel's depth is not fixed here but computed from the height of its text, so a change of
// font size moves the panel and its contents together.
void instructions(Screen& s) {
    s.put("universal_game_background.png", cx, cy);
    s.canvas().rect(0, 0, W, H, style::white.withAlpha(100 / 255.0));
    const Font& disp = Fonts::display();
    // Instruction label of four lines (26, spacing 20) and the title above it.
    const double lineH = disp.capHeight(26) * 1.45, instrH = 4 * (lineH + 20) - 20,
                 titleH = disp.capHeight(60) * 1.4;
    // Cut to a whole number, so the panel and its fixed offsets stay on whole units.
    const double depth = std::trunc(instrH + 140 + 10 + titleH + 30);
    Panel p(depth);
    panelCommon(s, p, "menu_button0.png", nullptr, "play_button0.png");
    // The fourth line is empty but keeps the count in step with the four lines instrH allows for.
    const char* lines[] = {"One of the hardest tests of concentration.",
                           "Tap numbers one by one in ascending order.",
                           "Reach the last number as soon as possible.", ""};
    // Starts above the separator at 87 and steps down by line height plus gap. With instrH = 176
    // the first line is at 283.
    double y = instrH + 87 + 20;
    for (const char* l : lines) {
        s.text(l, disp, 26, p.sx(p.pcx), p.sy(y), grey(90));
        y -= lineH + 20;
    }
    s.text("LEVEL 6 : ROUND 1", disp, 60, p.sx(p.pcx), p.sy(instrH + 87 + 10 + titleH + 30), style::red);
    s.put("321go_020.png", cx, cy - 120);
    s.title("level frame: instructions, and the countdown");
}

void remPath(Screen& s) {
    s.put("9x6_102_background.png", cx, cy);
    // Centre of a grid cell. Cells are 106 apart with gy counting downwards: (0, 0) is at (144,
    // 479) and (1, 1) at (250, 373).
    auto cell = [](int gx, int gy) {
        return std::pair<double, double>{cx - 424 + gx * 106, cy + 159 - gy * 106};
    };
    // Neighbouring entries must be one cell apart, across or down, for the dot spacing below to
    // hold. The first and last entries are typed again in the cell() calls for the two end boxes.
    const int path[][2] = {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {4, 2}, {5, 2}, {5, 1}, {6, 1}, {7, 1}, {7, 0}};
    auto [x0, y0] = cell(1, 1);
    s.put("whitebox_102x102_s.png", x0, y0, tint(style::red));
    Put arrow;
    arrow.rotation = -180;
    s.put("left_arrow_white.png", x0, y0, arrow);
    auto [xe, ye] = cell(7, 0);
    s.put("whitebox_102x102_s.png", xe, ye, tint(grey(160)));
    // Runs over the inner cells, as i - 1 and i + 1 both have to exist; the ends have boxes
    // instead.
    for (int i = 1; i < 9; ++i) {
        auto [x, y] = cell(path[i][0], path[i][1]);
        auto [px, py] = cell(path[i - 1][0], path[i - 1][1]);
        auto [nx, ny] = cell(path[i + 1][0], path[i + 1][1]);
        // A dot 34 units towards the previous cell, one in the middle, one 34 towards the next. In
        // cell (2, 1) at x = 356 they fall on 322, 356 and 390, so the dots turn corners with the
        // path.
        s.put("circle.png", x + (px - x) / 106 * 34, y + (py - y) / 106 * 34);
        s.put("circle.png", x, y);
        s.put("circle.png", x + (nx - x) / 106 * 34, y + (ny - y) / 106 * 34);
    }
    // A cell the path does not visit, marked as a wrong tap.
    auto [xw, yw] = cell(4, 3);
    s.put("whitebox_102x102_s.png", xw, yw, tint(grey(96)));
    s.put("cross_white.png", xw, yw);
    s.text("REPEAT PATH!", Fonts::display(), 50, cx, cy + 260, style::red);
    s.title("level 1: remember path");
}

void calc(Screen& s) {
    s.put("universal_game_background.png", cx, cy);
    s.put("level_3_redstriples_h.png", cx, cy - 217);
    const Font& disp = Fonts::display();
    // Two columns of keys. c is 1 for the first five, giving x = 568 - 513 = 55, and -1 for the
    // rest, giving 1081. Each column runs from y = 585 down to 161.
    for (int i = 0; i < 10; ++i) {
        const int c = i < 5 ? 1 : -1;
        const double x = cx - c * (cx - 55), y = cy + 371 - 106 * (i % 5 + 1);
        s.put("whitebox_102x102_s.png", x, y, tint(i == 2 ? rgb(230, 0, 0) : grey(160)));
        // The keys read 1 to 9 and then 0; the third one is tinted as pressed.
        s.text(std::to_string(i < 9 ? i + 1 : 0), disp, 63, x, y, style::white);
    }
    // These are plain screen positions, not offsets from the centre.
    const double boxes[][2] = {{400, 420}, {620, 250}, {820, 120}};
    const char* tasks[] = {"7+5", "3+4", "9+9"};
    for (int i = 0; i < 3; ++i) {
        s.put("whitebox_114x114_s.png", boxes[i][0], boxes[i][1], tint(style::red));
        s.text(tasks[i], disp, 30, boxes[i][0], boxes[i][1], style::white);
    }
    s.put("timer_bgr.png", cx + 200, cy + 303);
    s.text("00:35", disp, 24, cx + 200, cy + 303, grey(0));
    s.put("box_explode_bit.png", 830, 20, tint(style::red));
    s.title("level 10: calculate equations");
}

void matchShape(Screen& s) {
    s.put("level_17_window_back.png", cx, cy + 60);
    s.put("level_17_triangle.png", cx - 60, cy + 60, tint(rgb(54, 150, 223)));
    s.put("level_17_circle.png", cx + 230, cy + 60, tint(style::red));
    // Put after the shapes, so it lies over them and over the window back; buttons and texts have
    // to follow it to stay visible.
    s.put("level_17_background.png", cx, cy);
    const double h = H;
    s.put("level_17_white_button.png", 110, h / 4, tint(style::red));
    s.put("level_17_white_button.png", W - 110, h / 4, tint(style::green));
    const Font& disp = Fonts::display();
    s.text("NO", disp, 48, 110, h / 4, style::white);
    s.text("YES", disp, 48, W - 110, h / 4, style::white);
    s.text("Is shape matches?", disp, 33, cx, cy - 158, grey(140));
    s.text("Correct!", disp, 33, cx, cy - 110, style::green);
    // The two halves of the score meet at x = 886: one ends there, the other begins there. They
    // stay joined whatever the width of the number, and each can have its own size and colour.
    s.text("12", disp, 60, W - 250, H - 50, style::red, Align::Right);
    s.text(" / 30 min", disp, 40, W - 250, H - 55, grey(120), Align::Left);
    s.title("level 19: match shape");
}

void pushBox(Screen& s) {
    s.put("level_6_background.png", cx, cy);
    Put trail;
    trail.opacity = 220;
    // Three squares 106 apart, at x = 356, 462 and 568, ending with the red one.
    s.put("whitebox_102x102.png", cx - 212, cy + 212, tint(grey(200)));
    s.put("whitebox_102x102.png", cx - 106, cy + 212, tint(grey(180)));
    s.put("whitebox_102x102_s.png", cx, cy + 212, tint(style::red));
    s.put("level_6-plashka1.png", cx, cy + 154);
    s.put("arrow_down_0.png", cx, cy + 44);
    s.put("push_text_0.png", cx, cy);
    s.title("level 18: push square (round 1 window)");
}

void catchSquare(Screen& s) {
    s.put("level_4_background.png", cx, cy);
    Put left;
    // Mirrored around its left edge: with ax = 0 and sx = -1 the image runs leftwards from x =
    // 432. The unmirrored twin below runs rightwards from 704, so the two leave a gap of 272 in
    // the middle.
    left.sx = -1;
    left.ax = 0;
    s.put("level_4_background2.png", cx - 153 + 17, cy, left);
    Put right;
    right.ax = 0;
    s.put("level_4_background2.png", cx + 153 - 17, cy, right);
    s.put("whitebox_102x102_s.png", cx + 300, cy + 159, tint(style::red));
    s.put("level_4_redstriples.png", cx - 470, cy);
    s.put("level_4_redstriples.png", cx + 470, cy);
    Put glow;
    // Anchored on its right edge, so the glow ends at x = 1038, the centre line of the right
    // stripe.
    glow.ax = 1;
    s.put("level_4_zasvetka.png", cx + 470, cy, glow);
    s.text("tap when ready", Fonts::display(), 63, cx, cy - 150, style::red);
    s.title("level 7: catch square (round 1 zone)");
}

// Draws the whole main menu, fades it with a white veil, then lays the window on top; the order
// cannot change.
void windows(Screen& s) {
    mainMenu(s);
    s.canvas().rect(0, 0, W, H, rgb(255, 255, 255, 0.4));
    // The first-run notice: connecting_window with its text, button and OK.
    const double wx = cx, wy = cy - 5;
    s.put("connecting_window.png", wx, wy);
    const auto [w, h] = s.size("connecting_window.png");
    // The window's lower left corner, worked out from its real size, so the contents follow if the
    // image changes.
    const double left = wx - w / 2.0, bottom = wy - h / 2.0;
    const Font& book = Fonts::book();
    s.text("WARNING!", Fonts::display(), 40, left + w / 2.0, bottom + h - 85, style::red);
    const char* lines[] = {"ZINTARA IS EASY TO PLAY BUT HARD TO MASTER.",
                           "YOU NEED TO HAVE GOOD REACTION, MEMORY AND",
                           "CONCENTRATION TO WIN. DON\u2019T HESITATE TO USE CHEATS",
                           "IF YOU STUCK ON SOME LEVEL. YOU MAY GET AWARD",
                           "ON EVERY LEVEL YOU COMPLETED PERFECTLY.",
                           "COMPARE YOUR RESULTS AND AWARDS",
                           "WITH YOUR FRIENDS! GOOD LUCK!"};
    double y = bottom + h / 2.0 + 115;
    for (const char* l : lines) {
        s.text(l, book, 22, left + w / 2.0, y, grey(0));
        // The descent is subtracted, which adds to the step when it is negative: 17 and -5 would
        // give 17 + 5 + 6 = 28. Cutting to a whole number keeps the lines evenly spaced.
        y -= std::trunc(book.ascent(22) - book.descent(22) + 6);
    }
    s.put("small_button.png", left + w / 2.0, bottom + 78, tint(style::red));
    s.put("t_small_ok0.png", left + w / 2.0, bottom + 78);
    s.title("first-run notice over the main menu");
}

void aboutWindow(Screen& s) {
    mainMenu(s);
    s.put("about_menu_window.png", cx + 1, cy - 5);
    const auto [w, h] = s.size("about_menu_window.png");
    // Lower left corner of a window centred at (569, 315). The heights below are fractions of its
    // height.
    const double left = cx + 1 - w / 2.0, bottom = cy - 5 - h / 2.0;
    for (int i = 0; i < 4; ++i) {
        // Icons stand 120 apart at x = 379, 499, 619 and 739. The first two show their front,
        // promo_icon1.png and promo_icon2.png, the others the back.
        const double x = left + w / 2.0 + (i - 2) * 120 + 50, y = bottom + 0.235 * h;
        s.put(i < 2 ? "promo_icon" + std::to_string(i + 1) + ".png" : "icon_back.png", x, y);
    }
    const char* social[] = {"button_twitter.png", "button_rate.png", "button_facebook.png"};
    // Three buttons 200 apart, with the middle one on the window's centre line at 569.
    for (int i = 0; i < 3; ++i)
        s.put(social[i], left + w / 2.0 + (i - 1) * 200, bottom + 0.55 * h);
    s.title("about window, icons turning");
}

// Draws the complete friends screen first and covers it with the window, without a veil between
// them.
void loading(Screen& s) {
    friends(s);
    s.put("connecting_window.png", cx, cy);
    const auto [w, h] = s.size("connecting_window.png");
    const double left = cx - w / 2.0, bottom = cy - h / 2.0;
    Put cube;
    cube.sx = cube.sy = 1.2;
    // Text and cube sit at fractions of the window's height, counted from its bottom. For a window
    // 400 high, 0.77 * 400 = 308 puts the two heading lines at 328 and 288 above that edge.
    s.put("rCube_010.png", left + w / 2.0, bottom + 0.47 * h, cube);
    s.text("CONNECTING TO FACEBOOK", Fonts::display(), 34, left + w / 2.0, bottom + 0.77 * h + 20,
           style::red);
    s.text("PLEASE WAIT...", Fonts::display(), 34, left + w / 2.0, bottom + 0.77 * h - 20, style::red);
    s.text("IT MAY TAKE UP TO 30 SECONDS", Fonts::book(), 24, left + w / 2.0, bottom + 0.61 * h, grey(0));
    s.title("friends ranking: loading window");
}

void boxRun(Screen& s) {
    s.put("universal_game_background.png", cx, cy);
    Put plat = tint(grey(160));
    // Shortens the strip sideways and leaves its thickness alone.
    plat.sx = 0.55;
    s.put("grey_strip.png", cx + 260, 160, plat);
    s.put("down_arrow_double_red.png", cx + 260, 230, tint(style::red));
    s.put("whitebox_102x102_s.png", cx + 120, cy + 150, tint(style::red));
    s.title("level 5: box running");
}

void linesRun(Screen& s) {
    s.put("universal_game_background.png", cx, cy);
    // Scale acts before rotation, so sy = 0.5 halves the band's thickness and the quarter turn
    // then stands it upright at x = 836. The glow repeats the same settings so that it covers the
    // band exactly where it lies.
    Put band = tint(grey(160));
    band.opacity = 75;
    band.rotation = -90;
    band.sy = 0.5;
    s.put("whitestrip_1136x200_s.png", W - 300, 368, band);
    Put glow = tint(style::red);
    glow.opacity = 50;
    glow.rotation = -90;
    glow.sy = 0.5;
    s.put("whitegradient_1136x200.png", W - 300, 368, glow);
    Put gband = tint(grey(160));
    gband.opacity = 75;
    gband.sy = 0.5;
    // The level band is not turned; its centre is at y = 160 + 320 = 480.
    s.put("whitestrip_1136x200_s.png", 568, H * 0.25 + cy, gband);
    Put gglow = tint(style::green);
    gglow.opacity = 50;
    gglow.sy = 0.5;
    s.put("whitegradient_1136x200.png", 568, H * 0.25 + cy, gglow);
    // The centre is placed so that the far end shows: a strip 1136 long centred on x = 132 ends at
    // 700. The green one below is turned upright and centred on y = -188, so it ends at 380.
    s.put("whitestrip_1136x40_s.png", -568 + 700, cy, tint(style::red));
    Put gbar = tint(style::green);
    gbar.rotation = 90;
    s.put("whitestrip_1136x40_s.png", cx, -568 + 380, gbar);
    s.put("whitebox_102x102_s.png", 100, H * 0.25, tint(style::red));
    Put arrow;
    arrow.rotation = 180;
    s.put("left_arrow_white.png", 100, H * 0.25, arrow);
    s.put("whitebox_102x102_s.png", W - 100, H * 0.25, tint(style::green));
    // The same Put again with a new angle, a quarter turn instead of a half.
    arrow.rotation = 90;
    s.put("left_arrow_white.png", W - 100, H * 0.25, arrow);
    s.title("level 15: lines running (round 2 bands)");
}

void tower(Screen& s) {
    s.put("universal_game_background.png", cx, cy);
    Put base = tint(grey(160));
    base.sx = 4 / 5.0;
    s.put("whiteplatform_s.png", cx, 123, base);
    // Rows of four, four and three boxes at y = 205, 287 and 369. The comparison counts as 1 in
    // the third row, which takes one box off; the shift by 41, half a box, keeps the row centred:
    // 486, 568, 650.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4 - (row == 2); ++i)
            s.put("whitebox_82x82_s.png", cx - 123 + 82 * i + (row == 2 ? 41 : 0), 123 + 82 + 82 * row,
                  tint(style::red));
    // The boxes still waiting, at the top left at x = 300, 382 and 464.
    for (int i = 0; i < 3; ++i)
        s.put("whitebox_82x82_s.png", 300 + 82 * i, H - 125, tint(style::red));
    s.text("27", Fonts::display(), 60, W - 250, H - 50, style::red, Align::Right);
    s.text(" / 40 min", Fonts::display(), 40, W - 250, H - 55, grey(120), Align::Left);
    s.title("level 9: build tower");
}

void pyramid(Screen& s) {
    s.put("universal_game_background.png", cx, cy);
    // Listed from the bottom up, since y grows with the index: the first bar lies at 148 and the
    // last at 492.
    const char* bars[] = {"whitebox_82x82_s.png", "whitebox_254x82_s.png", "whitebox_426x82_s.png",
                          "whitebox_598x82_s.png", "whitebox_770x82_s.png"};
    for (int i = 0; i < 5; ++i) {
        Put p = tint(i < 2 ? style::red : grey(160));
        // The first three bars are solid and the last two drop to 102 of 255, which is 40 percent,
        // as if caught halfway through a blink.
        p.opacity = i < 3 ? 255 : 102;
        s.put(bars[i], cx, cy - 172 + 86 * i, p);
    }
    s.title("level 16: pyramid blinking");
}

} // namespace

// Returns the paths of the pages that were saved; one that could not be written is left out and
// the rest go on. dir must exist already and is joined as it stands, because the slash is part of
// the page name.
std::vector<std::string> MockScreens::write(const std::map<std::string, const Pixmap*>& images,
                                            const std::map<std::string, bool>& added,
                                            const std::string& dir) {
    std::vector<std::string> pages;
    // The position in this list is the number in the file name, so a new screen goes at the end if
    // the existing numbers are to stay.
    const std::vector<std::function<void(Screen&)>> screens = {mainMenu,
                                                               [](Screen& s) { levelMenu(s, false); },
                                                               [](Screen& s) { levelMenu(s, true); },
                                                               statsMenu,
                                                               friends,
                                                               resultPanel,
                                                               failedPanel,
                                                               instructions,
                                                               remPath,
                                                               calc,
                                                               matchShape,
                                                               pushBox,
                                                               catchSquare,
                                                               windows,
                                                               aboutWindow,
                                                               loading,
                                                               boxRun,
                                                               linesRun,
                                                               tower,
                                                               pyramid};
    int n = 0;
    for (const auto& draw : screens) {
        // A new Screen starts from a blank white canvas, so nothing carries over from the page
        // before.
        Screen s(images, added);
        draw(s);
        char name[64];
        // Counts before use, so pages start at screen_01.png, and a page that fails to save still
        // uses up its number.
        std::snprintf(name, sizeof name, "/screen_%02d.png", ++n);
        if (s.canvas().pixmap().writePng(dir + name))
            pages.push_back(dir + name);
    }
    return pages;
}

} // namespace gen
