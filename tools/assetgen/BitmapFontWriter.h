#pragma once
// Renders a TrueType face at one size into a bitmap font: white glyphs on a
// transparent page and the AngelCode text description of where they are.
#include "Font.h"
#include "Pixmap.h"

#include <string>

namespace gen {

class BitmapFontWriter {
  public:
    // raise: glyphs set that many pixels higher in their line than the face's metrics put them.
    BitmapFontWriter(const Font& font, double px, std::string face, std::string pageName, int raise = 0);

    // Renders the page; false when the glyphs do not fit on 2048 x 2048.
    bool render();
    const Pixmap& page() const { return m_page; }
    const std::string& description() const { return m_fnt; }
    int glyphCount() const { return m_count; }

  private:
    const Font& m_font;
    double m_px;
    int m_raise;
    std::string m_face, m_pageName;
    Pixmap m_page;
    std::string m_fnt;
    int m_count = 0;
};

} // namespace gen
