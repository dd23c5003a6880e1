#pragma once
// A sprite sheet's frame list, read from its .plist.
//
//   if (auto sheet = eng::loadSheet("mainmenu.plist"))
//       for (const eng::SheetFrame& f : sheet->frames) addFrame(sheet->texture, f);
//
// Rectangles are pixels in the sheet image, top-left origin. A frame stored
// `rotated` is turned 90 degrees clockwise in the sheet, so its rect has the
// width and height swapped relative to `originalWidth/Height` when untrimmed.
#include "engine/resources/ResourcePath.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct SheetFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0; // stored area in the sheet
    float offsetX = 0, offsetY = 0;          // trimmed centre minus untrimmed centre, y up
    bool rotated = false;
    int originalWidth = 0, originalHeight = 0; // untrimmed size
};

struct SheetData {
    std::string texture;            // image file name
    std::vector<SheetFrame> frames; // file order

    const SheetFrame* find(std::string_view name) const;
};

// Nothing when the XML is malformed or has no "frames" dict (logged, naming
// `source`). A frame without a usable rect is skipped with a log line. Without
// a "texture" key the texture is `source` with ".plist" replaced by ".png".
std::optional<SheetData> parseSheet(std::string_view xml, std::string_view source);
// Reads and parses a resource; failures are reported through `res` as a "sprite sheet".
std::optional<SheetData> loadSheet(std::string_view name, ResourcePath& res = ResourcePath::shared());

} // namespace eng
