// A player's photo upload as the friends service takes it: decoded, cut
// down and written out again; whatever comes out must be a picture the
// game's own photo decoder reads, no larger than the service promises.
#include "FuzzInput.h"
#include "PhotoCheck.h"
#include "backend/photo/LibraryPhotoDecoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static backend::LibraryPhotoDecoder decoder;
    eng::PhotoDecoder::setShared(&decoder);
    std::string why;
    auto png = friends::recodePhoto(std::string(reinterpret_cast<const char*>(data), size), why);
    if (!png)
        return 0;
    auto back = eng::Image::decodeOutside(
        std::span(reinterpret_cast<const unsigned char*>(png->data()), png->size()), why);
    if (!back || back->width > friends::kMaxPhotoSide || back->height > friends::kMaxPhotoSide)
        std::abort();
    return 0;
}
