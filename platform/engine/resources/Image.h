#pragma once
// A decoded picture: RGBA8, straight alpha, top row first.
//
//   if (auto img = eng::Image::load("menu.png")) upload(img->pixels.data(), img->width, img->height);
//   auto photo = eng::Image::decodeOutside(bytesFromAnywhere, why);   // a friend's photo
//   eng::writePng("shot.png", rgba, w, h);
//
// Our own PNG files (RGBA, RGB, grey, palette) decode with the fast built-in
// reader, after a screening for what would trip it in a damaged file; our
// JPEG files go to the platform's PhotoDecoder when there is one (the
// built-in reader, screened, only where there is none). Pictures from
// outside the game go through the PhotoDecoder, one made for untrusted
// input; without one they are refused.
#include "engine/resources/ResourcePath.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Image {
  public:
    // Neither side may be larger, nor the picture hold more pixels.
    static constexpr int kMaxSide = 8192;
    static constexpr long long kMaxPixels = 4096LL * 4096;

    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width * height * 4 bytes: r, g, b, a

    // Decodes the bytes of one of our files; nothing when they are not a
    // picture (`why` then says why). Never logs.
    static std::optional<Image> decode(std::span<const unsigned char> bytes, std::string* why = nullptr);
    // Reads and decodes a resource; a missing or undecodable file is reported
    // once through `res` as an "image", with the reason.
    static std::optional<Image> load(std::string_view name, ResourcePath& res = ResourcePath::shared());
    // Decodes a picture from outside the game with the shared PhotoDecoder.
    static std::optional<Image> decodeOutside(std::span<const unsigned char> bytes, std::string& why);
};

// Decodes pictures that anyone could have made (friend photos): the
// platform's own decoder, built and fuzzed for hostile files.
class PhotoDecoder {
  public:
    virtual ~PhotoDecoder() = default;
    // Nothing when the bytes are not a picture it can decode safely; `why` says why.
    virtual std::optional<Image> decode(std::span<const unsigned char> bytes, std::string& why) = 0;

    // The one installed by the host; nullptr refuses every outside picture. Not owned.
    static void setShared(PhotoDecoder* decoder);
    static PhotoDecoder* shared();
};

// Writes a PNG file from RGBA8 rows, top row first. Returns false on failure.
bool writePng(const std::string& path, const unsigned char* rgba, int width, int height);

} // namespace eng
