#pragma once
// Pages that show every image with its name, to review the whole set at a glance.
#include "Pixmap.h"

#include <string>
#include <vector>

namespace gen {

class ContactSheet {
  public:
    struct Entry {
        std::string name;
        const Pixmap* pixels;
        bool added; // drawn with additive blending in the game: shown over black
        bool premultiplied;
    };

    // Writes contact_sheet_NN.png pages into `dir`; returns their paths.
    static std::vector<std::string> write(const std::vector<Entry>& entries, const std::string& dir);
};

} // namespace gen
