#pragma once
// Friend photos on a desktop: decoded by the system's libpng and
// libjpeg-turbo, which are made and fuzzed for files from anywhere. Their
// own complaints go into `why`, never to the terminal. Our own PNGs are read
// by libpng too, a row at a time (interlaced ones are left to the engine),
// and screenshots written by it.
//
//   backend::LibraryPhotoDecoder photos;
//   eng::PhotoDecoder::setShared(&photos);
#include "engine/resources/Image.h"

namespace backend {

class LibraryPhotoDecoder : public eng::PhotoDecoder {
  public:
    std::optional<eng::Image> decode(std::span<const unsigned char> bytes, std::string& why) override;
    std::unique_ptr<eng::ImageRows>
    openRows(std::shared_ptr<const std::vector<unsigned char>> bytes) override;
    // libpng at zlib's fastest level: several times faster than stb's writer.
    bool writePng(const std::string& path, const unsigned char* rgba, int width, int height) override;

  private:
    static std::optional<eng::Image> decodePng(std::span<const unsigned char> bytes, std::string& why);
    static std::optional<eng::Image> decodeJpeg(std::span<const unsigned char> bytes, std::string& why);
};

} // namespace backend
