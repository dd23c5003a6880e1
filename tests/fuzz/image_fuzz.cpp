// Our own PNG and JPEG files, damaged: a picture of the size it says, or nothing.
#include "FuzzInput.h"
#include "engine/resources/Image.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    if (auto img = eng::Image::decode(fuzz::bytes(data, size), &why))
        if (img->pixels.size() != static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4)
            std::abort();
    return 0;
}
