#include "Fonts.h"

namespace gen {

const FontSource& Fonts::displaySource() {
    static const FontSource s{"imagine_font.ttf",
                              "fonts-manrope",
                              "/usr/share/fonts/truetype/manrope/Manrope-ExtraBold.ttf",
                              "/usr/share/doc/fonts-manrope/copyright",
                              "SIL Open Font License 1.1",
                              "its word space widened from 0.2 to 0.3 em"};
    return s;
}

const FontSource& Fonts::bookSource() {
    static const FontSource s{"avant_garde_book.ttf",
                              "fonts-comfortaa",
                              "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
                              "/usr/share/doc/fonts-comfortaa/copyright",
                              "SIL Open Font License 1.1",
                              ""};
    return s;
}

const Font& Fonts::display() {
    // Manrope's own word space (0.2 em, less its kerning) runs capital words
    // together at the game's display sizes ("LEVEL COMPLETE!"); 0.3 em keeps
    // them apart.
    static const Font f(displaySource().path, 0.3);
    return f;
}

const Font& Fonts::book() {
    static const Font f(bookSource().path);
    return f;
}

} // namespace gen
