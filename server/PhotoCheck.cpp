#include "PhotoCheck.h"

#include <png.h>

#include <algorithm>
#include <span>

#include "backend/photo/LibraryPhotoDecoder.h"

namespace friends {

namespace {

// Box-filtered down so the longer side is at most kMaxPhotoSide.
eng::Image fitted(eng::Image in) {
    int longer = std::max(in.width, in.height);
    if (longer <= kMaxPhotoSide)
        return in;
    eng::Image out;
    out.width = std::max(1, static_cast<int>(static_cast<long long>(in.width) * kMaxPhotoSide / longer));
    out.height = std::max(1, static_cast<int>(static_cast<long long>(in.height) * kMaxPhotoSide / longer));
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y) {
        int y0 = static_cast<int>(static_cast<long long>(y) * in.height / out.height);
        int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * in.height / out.height));
        for (int x = 0; x < out.width; ++x) {
            int x0 = static_cast<int>(static_cast<long long>(x) * in.width / out.width);
            int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * in.width / out.width));
            unsigned long long sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += in.pixels[(static_cast<size_t>(sy) * in.width + sx) * 4 + c];
            unsigned long long n = static_cast<unsigned long long>(y1 - y0) * (x1 - x0);
            for (int c = 0; c < 4; ++c)
                out.pixels[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<unsigned char>(sum[c] / n);
        }
    }
    return out;
}

} // namespace

std::optional<std::string> recodePhoto(const std::string& upload, std::string& why) {
    backend::LibraryPhotoDecoder decoder;
    auto bytes = std::span(reinterpret_cast<const unsigned char*>(upload.data()), upload.size());
    auto image = decoder.decode(bytes, why);
    if (!image)
        return std::nullopt;
    eng::Image small = fitted(std::move(*image));

    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(small.width);
    png.height = static_cast<png_uint_32>(small.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, small.pixels.data(), 0, nullptr)) {
        why = png.message;
        return std::nullopt;
    }
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, small.pixels.data(), 0, nullptr)) {
        why = png.message;
        return std::nullopt;
    }
    out.resize(size);
    return out;
}

} // namespace friends
