// Friend photos from anywhere, through the decoder made for them; the same
// bytes read row by row as our own pictures are, in bands of uneven height.
#include "FuzzInput.h"
#include "backend/photo/LibraryPhotoDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static backend::LibraryPhotoDecoder decoder;
    eng::PhotoDecoder::setShared(&decoder);
    std::string why;
    if (auto img = eng::Image::decodeOutside(fuzz::bytes(data, size), why))
        if (img->pixels.size() != static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4)
            std::abort();
    auto bytes = std::make_shared<const std::vector<unsigned char>>(data, data + size);
    if (std::unique_ptr<eng::ImageRows> rows = decoder.openRows(bytes)) {
        std::vector<unsigned char> band(static_cast<size_t>(rows->width()) * 4 * 7);
        for (int y = 0, n = 1; y < rows->height(); y += n, n = n % 7 + 1) {
            n = std::min(n, rows->height() - y);
            if (!rows->read(band.data(), n))
                break;
        }
    }
    return 0;
}
