#include "backend/photo/LibraryPhotoDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

#include <jpeglib.h>

namespace backend {

namespace {

using eng::Image;

bool sizeAllowed(long long w, long long h) {
    return w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide && w * h <= Image::kMaxPixels;
}

// A progressive JPEG of thousands of tiny scans takes minutes to decode.
constexpr int kMaxJpegScans = 256;

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf exit;
    char message[JMSG_LENGTH_MAX];
};

void jpegFailed(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->exit, 1);
}

// Warnings are not worth a line on the terminal; errors end the decoding.
void jpegQuiet(j_common_ptr, int) {}

struct JpegProgress {
    jpeg_progress_mgr base;
};

void jpegProgress(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(errors->exit, 1);
    }
}

} // namespace

std::optional<Image> LibraryPhotoDecoder::decode(std::span<const unsigned char> bytes, std::string& why) {
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSignature, 8) == 0)
        return decodePng(bytes, why);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return decodeJpeg(bytes, why);
    why = bytes.empty() ? "empty file" : "neither PNG nor JPEG";
    return std::nullopt;
}

std::optional<Image> LibraryPhotoDecoder::decodePng(std::span<const unsigned char> bytes, std::string& why) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        why = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    if (!sizeAllowed(png.width, png.height)) {
        why = "larger than a photo may be";
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image img;
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    img.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr)) {
        why = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    png_image_free(&png);
    return img;
}

namespace {

// Everything that lives across the library's long jumps belongs to the caller.
bool readJpeg(std::span<const unsigned char> bytes, Image& img, JpegErrors& errors) {
    jpeg_decompress_struct info;
    JpegProgress progress;
    std::memset(&info, 0, sizeof info);
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegFailed;
    errors.base.emit_message = jpegQuiet;
    errors.message[0] = '\0';
    if (setjmp(errors.exit)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    progress.base.progress_monitor = jpegProgress;
    info.progress = &progress.base;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!sizeAllowed(info.image_width, info.image_height)) {
        std::snprintf(errors.message, sizeof errors.message, "larger than a photo may be");
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    img.width = static_cast<int>(info.output_width);
    img.height = static_cast<int>(info.output_height);
    img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = img.pixels.data() + static_cast<size_t>(info.output_scanline) * img.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

std::optional<Image> LibraryPhotoDecoder::decodeJpeg(std::span<const unsigned char> bytes, std::string& why) {
    Image img;
    JpegErrors errors;
    if (!readJpeg(bytes, img, errors)) {
        why = errors.message[0] ? errors.message : "damaged JPEG";
        return std::nullopt;
    }
    return img;
}

} // namespace backend
