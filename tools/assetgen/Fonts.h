#pragma once
// The two TrueType faces the game names, taken from Debian font packages.
#include "Font.h"

#include <string>

namespace gen {

struct FontSource {
    const char* gameName; // name the game asks for
    const char* package;  // Debian package that provides it
    const char* path;     // file installed by that package
    const char* licence;  // the package's copyright and licence text
    const char* licenceName;
    const char* change; // what the game's copy changes, or ""
};

class Fonts {
  public:
    static const FontSource& displaySource(); // "imagine_font.ttf"
    static const FontSource& bookSource();    // "avant_garde_book.ttf"
    static const Font& display();
    static const Font& book();
};

} // namespace gen
