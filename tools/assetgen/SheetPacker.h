#pragma once
// Packs named frames into one page and writes the sheet's .png and .plist.
#include "Pixmap.h"

#include <string>
#include <vector>

namespace gen {

class SheetPacker {
  public:
    struct Frame {
        std::string name;
        Pixmap pixels;
        int x = 0, y = 0; // place on the page, set by pack()
    };

    explicit SheetPacker(std::string sheetName) : m_name(std::move(sheetName)) {}

    void add(std::string name, Pixmap pixels);
    // Places every frame; false when they do not fit on a 4096 x 4096 page.
    bool pack();
    Pixmap page() const;
    std::string plist() const;
    const std::vector<Frame>& frames() const { return m_frames; }
    int width() const { return m_w; }
    int height() const { return m_h; }

  private:
    bool tryPack(int w, int h);

    std::string m_name;
    std::vector<Frame> m_frames;
    int m_w = 0, m_h = 0;
};

} // namespace gen
