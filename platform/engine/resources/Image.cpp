#include "engine/resources/Image.h"

#include "engine/Log.h"

#include <climits>
#include <stb_image.h>
#include <stb_image_write.h>

namespace eng {

std::optional<Image> Image::decode(std::span<const unsigned char> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    int w = 0, h = 0, channels = 0;
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data)
        return std::nullopt;
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return img;
}

std::optional<Image> Image::load(std::string_view name, ResourcePath& res) {
    std::optional<std::vector<unsigned char>> bytes = res.readFile(name, "image");
    if (!bytes)
        return std::nullopt;
    std::optional<Image> img = decode(*bytes);
    if (!img) {
        log("Image \"%.*s\": %s", static_cast<int>(name.size()), name.data(), stbi_failure_reason());
        res.reportUnreadable(name, "image");
    }
    return img;
}

bool writePng(const std::string& path, const unsigned char* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

} // namespace eng
