// Our own PNG and JPEG files, damaged: a picture of the size it says, or
// nothing. Decoded as the desktop program does, with its photo decoder
// installed (our JPEG files go to it).
#include "FuzzInput.h"
#include "backend/photo/LibraryPhotoDecoder.h"
#include "engine/resources/Image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static backend::LibraryPhotoDecoder decoder;
    eng::PhotoDecoder::setShared(&decoder);
    std::string why;
    if (auto img = eng::Image::decode(fuzz::bytes(data, size), &why))
        if (img->pixels.size() != static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4)
            std::abort();
    return 0;
}
