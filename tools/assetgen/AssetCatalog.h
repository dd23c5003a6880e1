#pragma once
// The one list of every file the generator makes: its name, its kind, its
// size and how it is made.
#include "Canvas.h"
#include "sound/Sound.h"

#include <functional>
#include <string>
#include <vector>

namespace gen {

enum class Kind {
    Image,      // a .png (or the one .jpg) of its own
    Frame,      // a frame inside a sprite sheet
    Sound,      // an .mp3 effect or loop
    TrueType,   // a .ttf copied from a font package
    BitmapFont, // a .fnt with its page .png
    Particles,  // a particle .plist
};

struct Asset {
    std::string name; // the name the game asks for
    Kind kind = Kind::Image;
    int width = 0, height = 0; // images and frames
    std::string sheet;         // frames: the sheet ("mainmenu_android") that holds it
    std::function<void(Canvas&)> draw;
    Pixmap::Pixels pixels = Pixmap::Pixels::Straight;
    std::function<Sound()> synth; // sounds
    int kbps = 0;
    double pointSize = 0; // bitmap fonts
    int raise = 0;        // bitmap fonts: glyphs set this many pixels higher in their line
    std::string source;   // true-type fonts: the font file; particles: the texture
    std::string note;     // what it shows, for the listing
    // Images: written to be quick to decode (the launch image, wanted
    // before the first frame).
    bool quickToDecode = false;
    // Images: written into this folder of the root instead of the game's
    // iphonehd (the web page's icons, "web"); the game's list leaves them out.
    std::string folder;
};

class AssetCatalog {
  public:
    static const std::vector<Asset>& all();
    // The sheets that frames go into, in a stable order.
    static std::vector<std::string> sheets();
    // Files written for an asset (a bitmap font writes its page too, a sheet both halves).
    static std::vector<std::string> filesOf(const Asset& a);
};

} // namespace gen
