#pragma once
// A decoded picture: RGBA8, straight alpha, top row first.
//
//   if (auto img = eng::Image::load("menu.png")) upload(img->pixels.data(), img->width, img->height);
//   eng::writePng("shot.png", rgba, w, h);
//
// PNG (RGBA, RGB, grey, palette) and JPEG are understood.
#include "engine/resources/ResourcePath.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Image {
  public:
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width * height * 4 bytes: r, g, b, a

    // Decodes file bytes; nothing when they are not a picture. Never logs.
    static std::optional<Image> decode(std::span<const unsigned char> bytes);
    // Reads and decodes a resource; a missing or undecodable file is reported
    // through `res` as an "image".
    static std::optional<Image> load(std::string_view name, ResourcePath& res = ResourcePath::shared());
};

// Writes a PNG file from RGBA8 rows, top row first. Returns false on failure.
bool writePng(const std::string& path, const unsigned char* rgba, int width, int height);

} // namespace eng
