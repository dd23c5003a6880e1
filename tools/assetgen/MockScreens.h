#pragma once
// Screens put together from the generated images the way the game lays them
// out, so the sizes can be checked by eye along with the contact sheet.
#include "Pixmap.h"

#include <map>
#include <string>
#include <vector>

namespace gen {

class MockScreens {
  public:
    // `images` maps image and frame names to their pixels; `added` names
    // those the game blends additively. Writes screen_NN.png pages into `dir`.
    static std::vector<std::string> write(const std::map<std::string, const Pixmap*>& images,
                                          const std::map<std::string, bool>& added, const std::string& dir);
};

} // namespace gen
