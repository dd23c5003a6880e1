/*
 * Turns sprite sheet XML into a texture name and a flat list of frames. loadSheet hands parseSheet
 * to the resource reader as its parser; parseSheet builds a property list tree and copies what it
 * needs into SheetFrame values. Only unreadable XML or a missing frame dictionary fails the whole
 * sheet: a bad rect costs just that frame, so a returned sheet may have no frames.
 */
#include "engine/internal/SheetData.h"

#include "engine/Log.h"
#include "engine/internal/PlistValue.h"

#include <cmath>

namespace eng {

namespace {

// "menu.plist" gives "menu.png"; a name without the extension, or consisting only of it, just
// gains ".png".
std::string defaultTexture(std::string_view source) {
    std::string name(source);
    const std::string_view ext = ".plist";
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        name.resize(name.size() - ext.size());
    return name + ".png";
}

int pixel(float v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// Linear search, so the first of several equal names wins. The pointer refers into `frames` and
// goes stale if that vector reallocates.
const SheetFrame* SheetData::find(std::string_view name) const {
    for (const SheetFrame& f : frames)
        if (f.name == name)
            return &f;
    return nullptr;
}

std::optional<SheetData> parseSheet(std::string_view xml, std::string_view source) {
    std::optional<PlistValue> root = parsePlist(xml, source);
    if (!root)
        return std::nullopt;
    const int srcLen = static_cast<int>(source.size());
    // find() gives nullptr on a non-dict root, so that case ends here too.
    const PlistValue* frames = root->find("frames");
    if (!frames || !frames->isDict()) {
        log("Sprite sheet \"%.*s\": no frames", srcLen, source.data());
        return std::nullopt;
    }
    SheetData sheet;
    const PlistValue* texture = root->find("texture");
    sheet.texture = texture && texture->isString() ? texture->asString() : defaultTexture(source);

    for (const auto& [name, entry] : frames->dict()) {
        const PlistValue* rectValue = entry.find("rect");
        std::optional<std::array<float, 4>> rect;
        // A rect that isn't a string reads as "", which holds no four numbers, so the frame is
        // skipped like one with no rect.
        if (rectValue)
            rect = parseQuad(rectValue->asString());
        if (!rect || (*rect)[2] < 0 || (*rect)[3] < 0) {
            log("Sprite sheet \"%.*s\": frame \"%s\" has no usable rect", srcLen, source.data(),
                name.c_str());
            continue;
        }
        SheetFrame f;
        f.name = name;
        f.x = pixel((*rect)[0]);
        f.y = pixel((*rect)[1]);
        f.width = pixel((*rect)[2]);
        f.height = pixel((*rect)[3]);
        if (const PlistValue* rotated = entry.find("rotated"))
            f.rotated = rotated->asBool();
        if (const PlistValue* offset = entry.find("offset")) {
            if (auto o = parsePair(offset->asString())) {
                f.offsetX = (*o)[0];
                f.offsetY = (*o)[1];
            }
        }
        // Untrimmed by default: the stored size, turned back upright.
        f.originalWidth = f.rotated ? f.height : f.width;
        f.originalHeight = f.rotated ? f.width : f.height;
        // An explicit size replaces the default and is taken as already upright, never swapped.
        // Without it, a rotated 20x50 rect gives 50x20.
        if (const PlistValue* original = entry.find("original")) {
            if (auto o = parsePair(original->asString())) {
                f.originalWidth = pixel((*o)[0]);
                f.originalHeight = pixel((*o)[1]);
            }
        }
        sheet.frames.push_back(std::move(f));
    }
    return sheet;
}

std::optional<SheetData> loadSheet(std::string_view name, ResourcePath& res) {
    return res.readParsed(name, "sprite sheet", parseSheet);
}

} // namespace eng
