// Friend photos from anywhere, through the decoder made for them.
#include "FuzzInput.h"
#include "backend/photo/LibraryPhotoDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static backend::LibraryPhotoDecoder decoder;
    eng::PhotoDecoder::setShared(&decoder);
    std::string why;
    if (auto img = eng::Image::decodeOutside(fuzz::bytes(data, size), why))
        if (img->pixels.size() != static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4)
            std::abort();
    return 0;
}
