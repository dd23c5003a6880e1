/*
 * Builds a single list describing the game's generated pictures, sheet frames, fonts, particle
 * effect and sounds, and answers two questions about it. Nothing is drawn or synthesised here: an
 * entry holds its name, kind and size together with a function that does the work when a caller
 * runs it. A private build step fills the list through small local helpers, which append an entry
 * and sometimes adjust the one just appended, so their order matters. The finished list is kept
 * for the life of the program, and the sheet names are derived from it on demand. The file names
 * of an entry follow from its kind and name alone.
 */
#include "AssetCatalog.h"

#include "Fonts.h"
#include "art/Art.h"
#include "sound/SoundArt.h"

#include <cstdio>
#include <set>

namespace gen {

namespace {

using Px = Pixmap::Pixels;
using Draw = std::function<void(Canvas&)>;

// Side length in pixels of a block covering this many wall cells, without a shadow. Both this and
// the shadowed size come from the style constants, so a change of the cell size there reaches the
// pictures sized through them.
constexpr int span(int cells) {
    return style::blockSpan(cells);
}
// The margin is added twice because the shadow needs room on both opposite sides. A picture drawn
// with a shadow has to be sized with this, and one drawn without it with span().
constexpr int shadowed(int cells) {
    return style::blockSpan(cells) + 2 * style::blockShadowMargin;
}
// Size of the full-screen pictures. The grid backgrounds further down carry offsets worked out for
// this size, so they have to be revised along with it.
constexpr int screenW = 1136, screenH = 720;

// Fills one number into a file name pattern: "logolike_%03d.png" with 7 gives "logolike_007.png".
// The pattern must hold exactly one integer conversion, since a single int is passed and the
// compiler cannot check a pattern that arrives as a variable. A result longer than 63 characters
// would be cut off silently.
std::string numbered(const char* pattern, int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, i);
    return buf;
}

// The level-menu blocks: their cells follow from where the menu places them
// on the wall, the dot offsets from the menu's table.
struct LevelBlock {
    // Width and height count wall cells, while the dot offsets are pixels from a resting place
    // under the block's centre. A positive dotDy moves the dots up, a negative one down.
    int cellsW, cellsH, dotDx, dotDy;
};
// Indexed by level number minus one, so the order of the rows is the order of the levels and an
// inserted row would shift the later ones.
constexpr LevelBlock levelBlocks[20] = {
    {2, 2, 1, -2}, {1, 2, 2, -1}, {2, 2, 0, -2}, {2, 1, 2, -2}, {1, 3, -1, -66}, // levels 1..5
    {1, 1, 1, -1}, {1, 3, 1, -3}, {1, 1, 1, -1}, {2, 1, 2, -1}, {4, 1, 5, 1},    // 6..10
    {4, 1, 0, -2}, {1, 1, 0, -2}, {1, 2, 0, -2}, {2, 2, 0, -1}, {2, 2, 0, -2},   // 11..15
    {3, 1, 0, -2}, {1, 1, 0, -2}, {1, 2, 0, -2}, {1, 2, 0, -2}, {3, 1, 0, -2},   // 16..20
};

// The helper lambdas below capture by reference because they are used only while this function
// runs. The drawing functions they store outlive it, so those must capture by value; a reference
// to a loop variable or to a local table would dangle by the time the picture is drawn.
std::vector<Asset> build() {
    std::vector<Asset> v;
    // Appends a standalone picture with straight alpha unless told otherwise. The other picture
    // helpers all end up here, so a new field common to pictures needs setting in this one place.
    auto image = [&](std::string name, int w, int h, Draw draw, std::string note, Px px = Px::Straight) {
        Asset a;
        a.name = std::move(name);
        a.kind = Kind::Image;
        a.width = w;
        a.height = h;
        a.draw = std::move(draw);
        a.pixels = px;
        a.note = std::move(note);
        v.push_back(std::move(a));
    };
    // Adds the entry as a picture first and then turns that last entry into a frame of a sheet.
    // The two assignments rely on v.back() still being the entry just pushed, so nothing may be
    // appended between them.
    auto frame = [&](std::string sheet, std::string name, int w, int h, Draw draw, std::string note,
                     Px px = Px::Straight) {
        image(std::move(name), w, h, std::move(draw), std::move(note), px);
        v.back().kind = Kind::Frame;
        v.back().sheet = std::move(sheet);
    };
    // The synthesiser is stored, not called, so listing the sounds costs next to nothing. The bit
    // rate is 96 kbps unless given; the two music loops ask for 128.
    auto sound = [&](std::string name, std::function<Sound()> synth, std::string note, int kbps = 96) {
        Asset a;
        a.name = std::move(name);
        a.kind = Kind::Sound;
        a.synth = std::move(synth);
        a.kbps = kbps;
        a.note = std::move(note);
        v.push_back(std::move(a));
    };
    // These three take no size: the same function serves many pictures, and the canvas it is
    // handed decides the extent. They paint white because tinting multiplies colours, so white
    // takes on the tint exactly, while any darker base would dull it.
    auto white = [](Canvas& c) { art::gridBlock(c, style::white, false); };
    auto whiteShadowed = [](Canvas& c) { art::gridBlock(c, style::white, true); };
    auto whiteBox = [](Canvas& c) { art::insetBox(c, style::white, true); };
    // Makes the unlit and lit pictures of a button, numbered 0 and 1 after the stem: "menu_button"
    // gives menu_button0.png and menu_button1.png. The text is captured as a bare pointer, which
    // holds because the callers pass string literals; a temporary string's c_str() would be gone
    // before the drawing runs.
    auto button = [&](const std::string& stem, const char* text, Rgba colour) {
        image(
            stem + "0.png", 220, 60, [=](Canvas& c) { art::button(c, text, colour, false); }, text);
        image(
            stem + "1.png", 220, 60, [=](Canvas& c) { art::button(c, text, colour, true); },
            std::string(text) + ", lit");
    };
    // Makes the unlit and lit pictures of a caption. An empty sheet name makes two standalone
    // files, any other name makes two frames of that sheet. As with the buttons, the text pointer
    // is kept for later and must be a literal.
    auto label = [&](const std::string& sheet, const std::string& stem, int w, const char* text, double px,
                     int h = 114) {
        for (int lit = 0; lit < 2; ++lit) {
            std::string name = stem + (lit ? "1.png" : "0.png");
            // Copies the text, the font size and the loop's current value of lit, so the two
            // pictures stay different when they are drawn after the loop has ended.
            Draw d = [=](Canvas& c) { art::blockLabel(c, text, lit != 0, px); };
            std::string note = std::string(text) + (lit ? ", lit" : "");
            if (sheet.empty())
                image(name, w, h, d, note);
            else
                frame(sheet, name, w, h, d, note);
        }
    };

    // --- launch and shared backgrounds -------------------------------------------
    image("DefaultImage.png", screenW, screenH, art::launchImage, "launch image: the name on the wall");
    // Marks the entry just added, the launch image, and so has to stay directly after it. An image
    // inserted in between would take the mark instead.
    v.back().quickToDecode = true;
    image("universal_game_background.png", screenW, screenH, art::wall, "the white wall behind every level");
    image("edge_dodge.png", screenW, screenH, art::edgeDodge, "soft darkening towards the edges (multiply)");
    image("center_burn.png", 900, 420, art::centerBurn, "glow from the top centre (added)");
    image("edge_up_down.png", screenW, 44, white, "edge bar, white for tinting");
    // Premultiplied pixels are chosen entry by entry and do not follow from the note:
    // center_burn.png is also described as added, yet keeps straight alpha.
    image("universal_tap.png", 120, 120, art::tapMarker, "tap spark (added)", Px::Premultiplied);

    // --- main menu sheet ----------------------------------------------------------
    const std::string mm = "mainmenu_android";
    // Here w and h are cells, not pixels. The names read differently: "1x2h" is one cell wide and
    // two high, while "1x2w" is two wide and one high. The shadow flag matches the "_s" in the
    // name.
    struct WallBlock {
        const char* name;
        int w, h;
        bool shadow;
        Rgba colour;
    };
    const WallBlock wallBlocks[] = {
        {"1x1_grey_s-1.png", 1, 1, true, grey(196)},  {"1x1_red_s.png", 1, 1, true, style::red},
        {"1x2h_grey_s-1.png", 1, 2, true, grey(205)}, {"1x2w_grey.png", 2, 1, false, grey(214)},
        {"1x3h_grey.png", 1, 3, false, grey(189)},    {"1x4w_grey_s.png", 4, 1, true, grey(201)},
        {"1x3w_red_s.png", 3, 1, true, style::red},   {"1x2w_grey_s-2.png", 2, 1, true, grey(178)},
        {"1x3w_grey_s.png", 3, 1, true, grey(196)},   {"1x4h_grey_s-1.png", 1, 4, true, grey(209)},
        {"1x4h_grey_s-2.png", 1, 4, true, grey(186)}, {"2x2_grey-1.png", 2, 2, false, grey(173)},
        {"2x2_grey-2.png", 2, 2, false, grey(219)},   {"1x2w_grey_s-1.png", 2, 1, true, grey(192)},
    };
    for (const WallBlock& b : wallBlocks) {
        // The shadow flag picks the size here and the drawing below, and the two must agree: a
        // shadow on a picture of the plain size would have no margin to fall into.
        const int w = b.shadow ? shadowed(b.w) : span(b.w), h = b.shadow ? shadowed(b.h) : span(b.h);
        // Although b is a reference, capturing it by value copies the whole block, so the drawing
        // does not depend on the local table.
        frame(
            mm, b.name, w, h, [b](Canvas& c) { art::gridBlock(c, b.colour, b.shadow); }, "wall block");
    }
    frame(
        mm, "1x1_facebook_s.png", shadowed(1), shadowed(1),
        [](Canvas& c) { art::facebookBlock(c, true, false); }, "the Facebook cube");
    label(mm, "t_play", 370, "PLAY", 64);
    label(mm, "t_stats", 370, "STATS", 64);
    label(mm, "t_question", 114, "?", 84);
    label(mm, "korvel_logo", 114, "Z", 84);
    frame(
        mm, "white_marker.png", 28, 18, [](Canvas& c) { art::triangle(c, style::white, true); },
        "small pointer");
    frame(
        mm, "t_share.png", 370, 114,
        [](Canvas& c) { art::twoLineLabel(c, "SHARE", "+1 CHEAT", style::ink, style::red); },
        "SHARE +1 CHEAT");
    frame(
        mm, "t_invite.png", 370, 114,
        [](Canvas& c) { art::twoLineLabel(c, "INVITE FRIENDS", "+1 CHEAT EACH", style::ink, style::red); },
        "INVITE FRIENDS");
    // The count is the number of frames, and the numbering starts at zero: 30 frames run from
    // logolike_000.png to logolike_029.png. The frame's index also goes to the drawing as its step
    // in the animation, so name and picture stay in step.
    for (int i = 0; i < 30; ++i)
        frame(
            mm, numbered("logolike_%03d.png", i), shadowed(1), shadowed(1),
            [i](Canvas& c) { art::logoCube(c, i); }, "the logo cube turning");
    for (int i = 0; i < 29; ++i)
        frame(
            mm, numbered("pro_light_%03d.png", i), 360, 100, [i](Canvas& c) { art::proLight(c, i); },
            "light sweeping the pro title (added)", Px::Premultiplied);
    image("badge.png", 44, 44, art::badge, "new-award badge");

    // --- about window, notices and reward windows ---------------------------------
    image(
        "about_menu_window.png", 640, 460,
        [](Canvas& c) {
            // The window has to be painted first, since the two lines of text are laid over it on
            // the same canvas.
            art::window(c);
            art::plainText(c, "ZINTARA", 56, style::red, 62);
            art::plainText(c, "TEST AND TRAIN YOUR BRAIN", 22, grey(120), 108);
        },
        "about window");
    image("icon_back.png", 100, 100, art::cardBack, "card back over a promotion icon");
    // The file names count from 1 but the drawing counts from 0, hence the i - 1: promo_icon1.png
    // is drawn as icon 0 and promo_icon4.png as icon 3.
    for (int i = 1; i <= 4; ++i)
        image(
            numbered("promo_icon%d.png", i), 100, 100, [i](Canvas& c) { art::promoIcon(c, i - 1); },
            "promotion icon of the about window");
    image(
        "button_twitter.png", 170, 60, [](Canvas& c) { art::button(c, "TWITTER", grey(150), false); },
        "TWITTER");
    image(
        "button_rate.png", 170, 60, [](Canvas& c) { art::button(c, "RATE US", style::red, false); },
        "RATE US");
    image(
        "button_facebook.png", 170, 60, [](Canvas& c) { art::button(c, "FACEBOOK", style::facebook, false); },
        "FACEBOOK");
    image("connecting_window.png", 760, 500, art::window, "large window: notices, congratulations, loading");
    image("small_window.png", 520, 280, art::window, "small window: cheats reward");
    image("small_button.png", 220, 64, white, "window button, white for tinting");
    // Passes its own height of 56 in place of the usual 114, so the caption fits on
    // small_button.png, which is 220 by 64.
    label("", "t_small_ok", 204, "OK", 40, 56);
    image(
        "share_button_big.png", 300, 70, [](Canvas& c) { art::button(c, "SHARE", style::red, false); },
        "SHARE");

    // --- level menu -----------------------------------------------------------------
    for (int n = 1; n <= 20; ++n) {
        // The picture sizes follow the block's cells, and the tinted block and its two number
        // pictures share one size, so they cover each other exactly when laid on top of one
        // another.
        const LevelBlock& b = levelBlocks[n - 1];
        const int w = span(b.cellsW), h = span(b.cellsH);
        image(numbered("%d_box_grey.png", n), w, h, white, "level block, white for tinting");
        // The dots rest 38 pixels below the block's centre, moved by the table's offset. The
        // height is subtracted from h because the table counts upwards and the canvas downwards.
        // For level 5, with offsets -1 and -66, this gives w / 2 - 1 across and h / 2 + 104 down;
        // for level 10, with dotDy 1, it gives h / 2 + 37.
        const double dotsX = w / 2.0 + b.dotDx, dotsY = h - (h / 2.0 - 38 + b.dotDy);
        for (int lit = 0; lit < 2; ++lit)
            image(
                numbered(lit ? "%d_1.png" : "%d_0.png", n), w, h,
                [=](Canvas& c) { art::levelNumber(c, n, dotsX, dotsY, lit != 0); },
                std::to_string(n) + (lit ? ", lit" : ""));
    }
    image(
        "white_dot.png", 10, 10, [](Canvas& c) { art::dot(c, style::white); }, "star dot");
    image("extras_box_red.png", span(3), span(1), white, "red piece, white for tinting");
    image("menu_box_red.png", span(2), span(1), white, "red piece, white for tinting");
    image("next_box_red.png", span(2), span(1), white, "red piece, white for tinting");
    image(
        "zagolovok_box_grey_1.png", span(4), span(1),
        [](Canvas& c) { art::headerBlock(c, "BEGINNER", 312, 50, 42, false); }, "BEGINNER header");
    image(
        "zagolovok_box_grey_2.png", span(4), span(1),
        [](Canvas& c) { art::headerBlock(c, "PRO LEVELS", 312, 50, 42, false); }, "PRO LEVELS header");
    image("box1x4h_grey-1.png", span(1), span(4), white, "edge block, white for tinting");
    image("box1x4h_grey-2.png", span(1), span(4), white, "edge block, white for tinting");
    // These two names, t_stats0.png and t_stats1.png, also exist as frames of the main menu's
    // sheet. A name alone therefore does not identify an entry; the kind or the sheet is needed as
    // well.
    label("", "t_stats", 370, "STATS", 64);
    label("", "t_menu", 242, "MENU", 60);
    label("", "t_next", 242, "NEXT", 60);
    label("", "t_back", 242, "BACK", 60);

    // --- statistics screen ----------------------------------------------------------
    image("box_2x1_s.png", shadowed(2), shadowed(1), whiteShadowed, "block, white for tinting");
    image("rank_box_red.png", span(3), span(1), white, "block, white for tinting");
    // The title is centred by halves of the same spans that size the picture, so changing the
    // number of cells means changing it in both places.
    image(
        "zagolovok_stat_grey.png", span(5), span(1),
        [](Canvas& c) { art::headerBlock(c, "STATISTICS", span(5) / 2.0, span(1) / 2.0, 48, false); },
        "STATISTICS header");
    image("box_1x1_s.png", shadowed(1), shadowed(1), whiteShadowed, "block, white for tinting");
    image("box_1x3_s.png", shadowed(1), shadowed(3), whiteShadowed, "block, white for tinting");
    image("box_1x3.png", span(1), span(3), white, "block, white for tinting");
    image("box_1x1.png", span(1), span(1), white, "block, white for tinting");
    image("box2x2_s.png", shadowed(2), shadowed(2), whiteShadowed, "block, white for tinting");
    image("box2x2.png", span(2), span(2), white, "block, white for tinting");
    image(
        "t_memory.png", span(2), span(2), [](Canvas& c) { art::zoneCaption(c, "MEMORY", 78); }, "MEMORY");
    image(
        "t_attention.png", span(2), span(2), [](Canvas& c) { art::zoneCaption(c, "ATTENTION", 180); },
        "ATTENTION");
    image(
        "t_reaction.png", span(2), span(2), [](Canvas& c) { art::zoneCaption(c, "REACTION", 180); },
        "REACTION");
    image(
        "t_game_progress.png", 116, 44,
        [](Canvas& c) { art::plainText(c, "PROGRESS", 22, style::white, 22); }, "PROGRESS");
    label("", "t_rank", 370, "RANKING", 60);
    // One row here yields four pictures: the large medal, its version for a medal not won, a small
    // one and one for the ranking. The word goes into the file names, so changing it renames all
    // four.
    const std::pair<art::Medal, const char*> medals[] = {
        {art::Medal::Eye, "eye"}, {art::Medal::Star, "star"}, {art::Medal::Lightning, "lightning"}};
    for (const auto& [kind, word] : medals) {
        // A structured binding cannot be captured by a lambda before C++20, so the kind is copied
        // into an ordinary variable first. The tile and figure loops below do the same.
        const art::Medal k = kind;
        // Needed as a std::string because the names are put together with +, which does not join
        // two character pointers.
        const std::string w = word;
        image(
            "award_" + w + ".png", 100, 100, [k](Canvas& c) { art::medal(c, k, true, true); }, w + " medal");
        image(
            "award_" + w + "_off.png", 100, 100, [k](Canvas& c) { art::medal(c, k, false, true); },
            w + " medal not won");
        image(
            "miniaward_" + w + ".png", 34, 34, [k](Canvas& c) { art::medal(c, k, true, false); },
            "small " + w + " medal");
        image(
            "rank_award_" + w + ".png", 44, 44, [k](Canvas& c) { art::medal(c, k, true, false); },
            w + " medal of the ranking");
    }
    // Has the same 44 by 44 size as the ranking's medal pictures, so either can stand in the same
    // place.
    image("rank_no_award.png", 44, 44, art::noAward, "no medal");

    // --- friends ranking ------------------------------------------------------------
    image("rank_box_grey.png", span(4), span(1), white, "block, white for tinting");
    // The last argument is the height of the text's middle, here half the picture, just as
    // PROGRESS uses 22 in a picture 44 high. It does not follow the picture's size by itself.
    image(
        "zagolovok_rank_grey.png", span(4), span(1),
        [](Canvas& c) { art::plainText(c, "FRIENDS RANKING", 40, style::white, span(1) / 2.0); },
        "FRIENDS RANKING title");
    image("box_1x3w_s.png", shadowed(3), shadowed(1), whiteShadowed, "block, white for tinting");
    // Also a frame of the main menu's sheet; the ranking makes its button from the file.
    image(
        "t_invite.png", 370, 114,
        [](Canvas& c) { art::twoLineLabel(c, "INVITE FRIENDS", "+1 CHEAT EACH", style::ink, style::red); },
        "INVITE FRIENDS");
    image(
        "extras_facebook.png", 100, 100, [](Canvas& c) { art::facebookBlock(c, false, true); }, "Facebook f");
    image("box1x4h.png", span(1), span(4), white, "block, white for tinting");
    // Named 7x4 but laid out over 7 x 3 cells: the table view it frames is 890 x 378.
    image("box_7x4.png", span(7), span(3), white, "table block, white for tinting");
    // Must keep the size of box_7x4.png, because it is laid over that block as its inner shadow.
    image("box_7x4_shadow.png", span(7), span(3), art::innerShadow, "inner shadow over the table");
    image("box_1x2w.png", span(2), span(1), white, "block, white for tinting");
    label("", "rank_back", 242, "BACK", 60);
    image(
        "rank_separator.png", 6, 370, [](Canvas& c) { art::separator(c, true); }, "column separator");
    // The two row pictures differ only in their grey and are as wide as the 890 of the table view.
    image(
        "plashka_grey_dark.png", 890, 98, [](Canvas& c) { art::tableRow(c, 214); }, "table row, dark");
    image(
        "plashka_grey_lite.png", 890, 98, [](Canvas& c) { art::tableRow(c, 234); }, "table row, light");
    image("fb_user_icon.jpg", 100, 100, art::userIcon, "photo placeholder");

    // --- level frame ------------------------------------------------------------------
    // 500 high: it covers the deepest drop (475 on the result screen) and puts
    // the buttons (at the panel's centre - 200) in the strip under the separator.
    image("dropmenu_background.png", screenW, 500, art::dropPanel, "the drop-down panel");
    image(
        "separator.png", 1000, 6, [](Canvas& c) { art::separator(c, false); }, "separator line");
    image(
        "red_triangle.png", 72, 44, [](Canvas& c) { art::triangle(c, style::red, false); }, "the red tab");
    // A call adds two entries, the unlit picture and then the lit one. Red marks the buttons that
    // lead onward, PLAY and NEXT; the others are grey.
    button("menu_button", "MENU", grey(150));
    button("play_button", "PLAY", style::red);
    button("restart_button", "RESTART", grey(150));
    button("skip_button", "SKIP", grey(150));
    button("next_button", "NEXT", style::red);
    image("instruction_tap.png", 240, 170, art::instructionTap, "TAP HERE hint under the tab");
    image("timer_bgr.png", 150, 52, art::clockFrame, "clock background");
    image(
        "646x56_white_button.png", 646, 56, [](Canvas& c) { art::insetBox(c, style::white, false); },
        "skip button, white for tinting");
    image("result_marker.png", 34, 26, art::marker, "result marker");
    image("award_ribbon.png", 70, 84, art::ribbon, "ribbon under the medal");
    image(
        "facebook_logo.png", 72, 72, [](Canvas& c) { art::facebookBlock(c, false, false); },
        "share on Facebook");
    const std::string end = "end_level_atlas";
    // Both flips are added in the same pass, so their frames alternate in the list: flip_red_000,
    // flip_grey_000, flip_red_001 and so on. With 12 steps that makes 24 frames, and the glow
    // below brings this sheet to 38.
    for (int i = 0; i < 12; ++i) {
        frame(
            end, numbered("flip_red_%03d.png", i), 66, 66, [i](Canvas& c) { art::flip(c, i, true); },
            "rating block turning red");
        frame(
            end, numbered("flip_grey_%03d.png", i), 66, 66, [i](Canvas& c) { art::flip(c, i, false); },
            "rating block turning grey");
    }
    for (int i = 0; i < 14; ++i)
        frame(
            end, numbered("aglow_%03d.png", i), 140, 140, [i](Canvas& c) { art::awardGlow(c, i); },
            "medal glow pulsing (added)", Px::Premultiplied);
    // Countdown and GO sign share one sheet although their frames differ in size, 220 by 220
    // against 320 by 200. A sheet therefore cannot be cut up as a regular grid.
    const std::string go = "go_big";
    for (int i = 0; i < 62; ++i)
        frame(
            go, numbered("321go_%03d.png", i), 220, 220, [i](Canvas& c) { art::countdown(c, i); },
            "3-2-1-GO countdown");
    for (int i = 0; i < 18; ++i)
        frame(
            go, numbered("go_%03d.png", i), 320, 200, [i](Canvas& c) { art::goSign(c, i); }, "GO sign");
    const std::string extras = "extras_menu_atlas";
    for (int i = 0; i < 50; ++i)
        frame(
            extras, numbered("rCube_%03d.png", i), 90, 90, [i](Canvas& c) { art::loadingCube(c, i); },
            "loading cube spinning");

    // --- mini-games ---------------------------------------------------------------
    image("whitebox_102x102_s.png", 102, 102, whiteBox, "box, white for tinting");
    image(
        "whitebox_102x102.png", 102, 102, [](Canvas& c) { art::insetBox(c, style::white, false); },
        "box without shadow, white for tinting");
    image("whitebox_114x114_s.png", 114, 114, whiteBox, "box, white for tinting");
    image("whitebox_82x82_s.png", 82, 82, whiteBox, "box, white for tinting");
    image("whitebox_70x70_s.png", 70, 70, whiteBox, "box, white for tinting");
    image("whitebox_314x314_s.png", 314, 314, whiteBox, "question panel, white for tinting");
    // The widths match an odd number of 82 pixel boxes with gaps of 4 between them: 3 x 82 + 2 x 4
    // = 254, and likewise 426 for 5, 598 for 7 and 770 for 9. The loop value fills the name and
    // the width alike.
    for (int w : {254, 426, 598, 770})
        image(numbered("whitebox_%dx82_s.png", w), w, 82, whiteBox, "pyramid bar, white for tinting");
    // The arguments depend on one another. Nine cells of 102 with eight gaps of 4 make 950, and
    // half of that is the 475 the grid starts left of the centre; six rows make 632, and half of
    // that is 316. Changing the cell, the gap or a count means working out both offsets again.
    image(
        "9x6_102_background.png", screenW, screenH,
        [](Canvas& c) { art::slotGrid(c, 9, 6, 102, 4, -475, 316); }, "wall with 9 x 6 cells of 102");
    // Across, eight cells of 114 with gaps of 6 make 954, half of which is 477. Down, five rows
    // make 594, so 318 is 21 more than half: this grid is not centred in height as the 9 x 6 one
    // is.
    image(
        "8x5_114_background.png", screenW, screenH,
        [](Canvas& c) { art::slotGrid(c, 8, 5, 114, 6, -477, 318); }, "wall with 8 x 5 cells of 114");
    // Eleven cells of 82 with gaps of 4 make 942 and seven rows make 598, which halve to 471 and
    // 299.
    image(
        "11x7_82_background.png", screenW, screenH,
        [](Canvas& c) { art::slotGrid(c, 11, 7, 82, 4, -471, 299); }, "wall with 11 x 7 cells of 82");
    // Thirteen cells of 70 with gaps of 3 make 946, half of which is 473. Eight rows make 581,
    // whose half of 290.5 is rounded up to 291.
    image(
        "13x8_70_background.png", screenW, screenH,
        [](Canvas& c) { art::slotGrid(c, 13, 8, 70, 3, -473, 291); }, "wall with 13 x 8 cells of 70");
    image(
        "left_arrow_white.png", 102, 102, [](Canvas& c) { art::arrowLeft(c, style::white); },
        "arrow pointing left");
    image("left_arrow_glow.png", 102, 102, art::arrowGlow, "arrow glow");
    image(
        "circle.png", 22, 22, [](Canvas& c) { art::dot(c, style::red); }, "path dot");
    image(
        "cross_white.png", 56, 56, [](Canvas& c) { art::cross(c, style::white, 12); },
        "cross over a wrong box");
    // The picture is 150 square despite the 102 in its name: the glow needs room around the box.
    // Code that lines it up with a 102 pixel box should match their centres, not their corners.
    image(
        "greenbox_102x102_glow.png", 150, 150, [](Canvas& c) { art::glowBox(c, style::green, 94); },
        "the green box, glowing");
    const std::pair<const char*, art::Shape> tiles[] = {
        {"circle_82x82.png", art::Shape::Circle}, {"cross_82x82.png", art::Shape::Cross},
        {"minus_82x82.png", art::Shape::Minus},   {"plus_82x82.png", art::Shape::Plus},
        {"rhomb_82x82.png", art::Shape::Rhomb},   {"square_82x82.png", art::Shape::Square},
        {"tick_82x82.png", art::Shape::Tick},     {"triangle_82x82.png", art::Shape::Triangle}};
    for (const auto& [name, s] : tiles) {
        // Copied for the lambda's sake, as with the medals. The name needs no copy, because it is
        // turned into the entry's own string straight away.
        const art::Shape shape = s;
        image(
            name, 82, 82, [shape](Canvas& c) { art::shape(c, shape, 46); }, "tile face");
    }
    // Unlike the promotion icons, this drawing counts from 1, so the round number goes to it
    // unchanged.
    for (int r = 1; r <= 3; ++r)
        image(
            numbered("level_5_background%d.png", r), screenW, screenH,
            [r](Canvas& c) { art::patternBackground(c, r); }, "patterned wall, round " + std::to_string(r));
    // The window is 240 square: figures of 150 start and end out of sight
    // (111 + their width from its centre) and the answer labels stay below it.
    image("level_17_window_back.png", 240, 240, art::figureWindow, "behind the figures' window");
    // The 240 cut out here is the size of level_17_window_back.png above. The two have to change
    // together, or the opening and the picture behind it no longer match.
    image(
        "level_17_background.png", screenW, screenH, [](Canvas& c) { art::figureBackground(c, 240); },
        "wall with the figures' window cut out");
    const std::pair<const char*, art::Shape> figures[] = {{"level_17_circle.png", art::Shape::Circle},
                                                          {"level_17_cube.png", art::Shape::Square},
                                                          {"level_17_rhomb.png", art::Shape::Rhomb},
                                                          {"level_17_triangle.png", art::Shape::Triangle}};
    for (const auto& [name, s] : figures) {
        const art::Shape shape = s;
        image(
            name, 150, 150, [shape](Canvas& c) { art::shape(c, shape, 120); }, "figure, white for tinting");
    }
    image(
        "level_17_white_button.png", 180, 100, [](Canvas& c) { art::insetBox(c, style::white, false); },
        "YES / NO button, white for tinting");
    image(
        "level_3_redstriples_h.png", screenW, 14, [](Canvas& c) { art::hazardStripes(c, false); },
        "the red line");
    // The particle effect near the end of the list names this picture as its source, so a new name
    // has to be entered there too.
    image("box_explode_bit.png", 14, 14, art::explosionBit, "bit of an exploding box", Px::Premultiplied);
    image(
        "framebox_322x322.png", 322, 322, [](Canvas& c) { art::frameBox(c, 4, grey(196)); },
        "frame round the flashing square");
    image("level_9_background.png", screenW, screenH, art::flashBackground, "wall with the flash's cell");
    image(
        "grey_strip.png", 400, 24, [](Canvas& c) { art::insetBox(c, style::white, false); },
        "platform, white for tinting");
    image(
        "down_arrow_double_red.png", 60, 60, [](Canvas& c) { art::arrowDown(c, style::red, true); },
        "double arrow over the platform");
    image("level_4_background.png", screenW, screenH, art::zoneBackground, "wall with the marked zone");
    image("level_4_background2.png", 640, screenH, art::zoneFront, "front that slides open");
    image(
        "level_4_redstriples.png", 16, screenH, [](Canvas& c) { art::hazardStripes(c, true); }, "red wall");
    image("level_4_zasvetka.png", 160, screenH, art::wallGlow, "wall glow (added)");
    image("whiteplatform_s.png", 410, 82, whiteBox, "tower base, white for tinting");
    image("whitestrip_1136x40_s.png", 1136, 40, whiteBox, "running bar, white for tinting");
    // The one entry with a white matte, because the band is also drawn with a multiplying blend.
    // Under such a blend white leaves the background as it is, whereas dark colour left in clear
    // pixels could darken it.
    image("whitestrip_1136x200_s.png", 1136, 200, whiteBox, "band, white for tinting (also multiplied)",
          Px::WhiteMatte);
    image("whitegradient_1136x200.png", 1136, 200, art::gradientBand, "band glow, white for tinting");
    image("level_6_background.png", screenW, screenH, art::trackBackground, "wall with the box's track");
    const int windowWidths[] = {560, 420, 322}; // five, three and three cells of the track fit
    for (int r = 1; r <= 3; ++r) {
        // The array counts from 0 and the rounds from 1. The three windows use the same drawing
        // arguments and differ in canvas width alone: 560, 420 and 322.
        const int w = windowWidths[r - 1];
        image(
            numbered("level_6-plashka%d.png", r), w, 236, [](Canvas& c) { art::pushWindow(c, 3, 114); },
            "window over the track, round " + std::to_string(r));
    }
    // The unlit and lit arrows share one size, as do the two PUSH captions below, so exchanging
    // one for the other does not shift anything on screen.
    image(
        "arrow_down_0.png", 70, 46, [](Canvas& c) { art::arrowDown(c, grey(170), false); }, "arrow");
    image(
        "arrow_down_1.png", 70, 46, [](Canvas& c) { art::arrowDown(c, style::red, false); }, "arrow, lit");
    image(
        "push_text_0.png", 200, 60, [](Canvas& c) { art::plainText(c, "PUSH", 46, grey(150), 30); }, "PUSH");
    image(
        "push_text_1.png", 200, 60, [](Canvas& c) { art::plainText(c, "PUSH", 46, style::red, 30); },
        "PUSH, lit");

    // --- the web page's icons (Resources/web) -------------------------------------------
    auto icon = [&](const char* name, int size, bool fullBleed, const char* note) {
        image(
            name, size, size, [fullBleed](Canvas& c) { art::appIcon(c, fullBleed); }, note);
        // Set on the entry that image() has just appended, so it must come right after that call.
        // The name itself stays without the folder.
        v.back().folder = "web";
    };
    icon("favicon.png", 32, false, "the page's favicon");
    // Full bleed here and for the maskable icon, because the system cuts those to its own shape.
    // Clear corners in the picture would show up as gaps at the edge.
    icon("apple-touch-icon.png", 180, true, "home-screen icon of an iPhone or iPad");
    icon("icon-192.png", 192, false, "installed app's icon");
    icon("icon-512.png", 512, false, "installed app's icon, large");
    icon("icon-maskable-512.png", 512, true, "installed app's icon a launcher may cut to its shape");

    // --- fonts and particles ----------------------------------------------------------
    for (const FontSource* f : {&Fonts::displaySource(), &Fonts::bookSource()}) {
        // For a font the source is the path of an existing font file, and there is no drawing
        // function or size. The package and licence name go into the note, so the origin stays
        // with the entry.
        Asset a;
        a.name = f->gameName;
        a.kind = Kind::TrueType;
        a.source = f->path;
        a.note = std::string(f->package) + ", " + f->licenceName;
        v.push_back(std::move(a));
    }
    // The game drops the labels of its buttons (skip, get cheats) 3 to 5
    // units below their buttons' middle, for faces whose capitals sit high in
    // the line; the two fonts of those labels set theirs 5 pixels higher, so
    // the words sit in the middle of the buttons. The others stay centred
    // (keypad digits, the clock).
    for (auto [pt, raise] : {std::pair{30, 0}, {33, 5}, {48, 5}, {63, 0}}) {
        Asset a;
        // The 30 point font alone goes without "_white" in its name; the others come out as
        // Font_33pt_white.fnt, Font_48pt_white.fnt and Font_63pt_white.fnt.
        a.name = pt == 30 ? "Font_30pt.fnt" : numbered("Font_%dpt_white.fnt", pt);
        a.kind = Kind::BitmapFont;
        a.pointSize = pt;
        a.raise = raise;
        a.note = "white glyphs, ASCII 32..126";
        v.push_back(std::move(a));
    }
    {
        Asset a;
        a.name = "box_explode_red3.plist";
        a.kind = Kind::Particles;
        // Here the source is the name of another entry, not a path as it is for the TrueType
        // fonts. What the field means depends on the kind.
        a.source = "box_explode_bit.png";
        a.note = "a short red burst of square bits";
        v.push_back(std::move(a));
    }

    // --- sounds -------------------------------------------------------------------------
    sound("game_menu_tap.mp3", sfx::gameMenuTap, "soft click");
    sound("menu_tap.mp3", sfx::menuTap, "soft click");
    sound("clik1.mp3", sfx::clik, "tiny tick");
    sound("red_dot.mp3", sfx::redDot, "small blip");
    sound("tick1.mp3", sfx::tick, "tick");
    sound("timer.mp3", sfx::timer, "clock tick");
    sound("beep1.mp3", sfx::beep, "bright beep");
    sound("error.mp3", sfx::error, "low buzz");
    sound("mistake.mp3", sfx::mistake, "falling two-tone buzz");
    sound("perfect.mp3", sfx::perfect, "rising chime");
    sound("award.mp3", sfx::award, "short fanfare");
    sound("Complete_box1.mp3", sfx::completeBox, "bright pop");
    sound("empty.mp3", sfx::emptyBox, "dull thud");
    sound("round_start.mp3", sfx::roundStart, "riser and chime");
    sound("321go.mp3", sfx::countdown, "three beeps and a higher one");
    sound("go.mp3", sfx::go, "high beep");
    sound("menu_down.mp3", sfx::menuDown, "rising whoosh");
    sound("menu_up.mp3", sfx::menuUp, "falling whoosh");
    sound("facebook.mp3", sfx::facebook, "bubble pop");
    sound("card_flip_up.mp3", sfx::cardFlipUp, "flap");
    sound("card_flip_back.mp3", sfx::cardFlipBack, "flap back");
    sound("card_match.mp3", sfx::cardMatch, "two-note chime");
    sound("box_collide.mp3", sfx::boxCollide, "knock");
    sound("robot.mp3", sfx::robot, "servo whir");
    sound("cube_flip.mp3", sfx::cubeFlip, "whoosh and click");
    for (int n = 1; n <= 3; ++n)
        sound(
            numbered("trans%d.mp3", n), [n] { return sfx::transition(n); }, "menu transition");
    // The loops take 128 kbps as the last argument in place of the default 96 used for the short
    // effects.
    sound("menu_loop.mp3", sfx::menuLoop, "menu music, 40 s loop", 128);
    sound("music_levels1.mp3", sfx::levelLoop, "level music, 30 s loop", 128);
    return v;
}

} // namespace

// The list is built on the first call and kept until the program ends, so references and pointers
// to its entries stay valid. C++ makes that first call safe to race from several threads. The
// build step must never call this function itself, since entering the initialisation again is
// undefined behaviour.
const std::vector<Asset>& AssetCatalog::all() {
    static const std::vector<Asset> assets = build();
    return assets;
}

// Gives each sheet's name once, in the order of its first frame in the list: mainmenu_android,
// end_level_atlas, go_big, extras_menu_atlas. The set serves only to spot repeats, since insert()
// reports true in second for a new name; returning the set itself would sort the names
// alphabetically.
std::vector<std::string> AssetCatalog::sheets() {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const Asset& a : all())
        if (a.kind == Kind::Frame && seen.insert(a.sheet).second)
            out.push_back(a.sheet);
    return out;
}

// Names the files an entry stands for, without its folder: a web icon comes back as plain
// "favicon.png", and the caller has to add "web" itself.
std::vector<std::string> AssetCatalog::filesOf(const Asset& a) {
    switch (a.kind) {
    case Kind::Frame:
        // A frame has no file of its own because it lives inside its sheet. Anyone collecting the
        // complete set of files has to take the sheets from sheets() as well.
        return {};
    case Kind::TrueType:
        // Cutting four characters assumes a dot and a three-letter extension, so Name.ttf gives
        // Name-LICENSE.txt. A longer extension would leave part of itself in the name.
        return {a.name, a.name.substr(0, a.name.size() - 4) + "-LICENSE.txt"};
    case Kind::BitmapFont:
        // A bitmap font is a description plus a picture of its glyphs under the same stem:
        // Font_30pt.fnt goes with Font_30pt.png.
        return {a.name, a.name.substr(0, a.name.size() - 4) + ".png"};
    // Pictures, sounds and the particle effect are one file each. A newly added kind would land
    // here too without a warning, so one with companion files needs its own case.
    default:
        return {a.name};
    }
}

} // namespace gen
