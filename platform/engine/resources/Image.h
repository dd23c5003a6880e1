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

#include <memory>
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
    // Within the limits above.
    static bool sizeAllowed(long long width, long long height) {
        return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
               width * height <= kMaxPixels;
    }
    // Starts as a PNG file does.
    static bool isPng(std::span<const unsigned char> bytes);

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

// A picture read a band of rows at a time, top row first, RGBA8 with
// straight alpha: on its way to the render device it never needs a second
// full copy next to the device's.
//
//   auto rows = eng::ImageRows::open("go_big.png");
//   std::vector<unsigned char> band(rows->width() * 4 * 16);
//   rows->read(band.data(), 16);   // the first sixteen rows
class ImageRows {
  public:
    virtual ~ImageRows() = default;
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The next `count` rows into `rgba` (width * 4 bytes a row); false when
    // the file turns out damaged (`why()` then says why).
    virtual bool read(unsigned char* rgba, int count) = 0;
    const std::string& why() const { return m_why; }

    // One of our files: read by the platform's row decoder where it takes
    // the file, else decoded whole first. A missing file, or one whose start
    // cannot be read, is reported through `res` as Image::load does.
    static std::unique_ptr<ImageRows> open(std::string_view name, ResourcePath& res = ResourcePath::shared());
    // Rows of pixels already in memory.
    static std::unique_ptr<ImageRows> fromPixels(int width, int height, std::vector<unsigned char> rgba);

  protected:
    ImageRows(int width, int height) : m_width(width), m_height(height) {}
    // For readers that learn the size from the file.
    void setSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    std::string m_why;

  private:
    int m_width, m_height;
};

// Decodes pictures that anyone could have made (friend photos): the
// platform's own decoder, built and fuzzed for hostile files.
class PhotoDecoder {
  public:
    virtual ~PhotoDecoder() = default;
    // Nothing when the bytes are not a picture it can decode safely; `why` says why.
    virtual std::optional<Image> decode(std::span<const unsigned char> bytes, std::string& why) = 0;
    // One of our own files, to be read row by row; null when this decoder
    // does not read such a file that way (it is then decoded whole).
    virtual std::unique_ptr<ImageRows> openRows(std::shared_ptr<const std::vector<unsigned char>> bytes);
    // Writes a screenshot (RGBA8 rows, top row first): stb's writer, unless
    // the platform has a faster one.
    virtual bool writePng(const std::string& path, const unsigned char* rgba, int width, int height);

    // The one installed by the host; nullptr refuses every outside picture. Not owned.
    static void setShared(PhotoDecoder* decoder);
    static PhotoDecoder* shared();
};

// Writes a PNG file from RGBA8 rows, top row first, through the shared
// decoder's writer when one is installed. Returns false on failure.
bool writePng(const std::string& path, const unsigned char* rgba, int width, int height);

} // namespace eng
