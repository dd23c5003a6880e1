/*
 * Turns PNG and JPEG bytes into RGBA8 pixels and writes RGBA frames out as PNG. There are two ways
 * in: decode() picks a library by the leading bytes and returns a whole picture, while openRows()
 * gives a reader that keeps the file's bytes and unpacks rows on demand. Both libraries report
 * errors through C callbacks that must not return, so the row reader, the JPEG path and the writer
 * each set a jump point before the calls that can fail. Sizes are checked against the engine's
 * limit before memory for the pixels is taken.
 */
#include "backend/photo/LibraryPhotoDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>

#include <jpeglib.h>

namespace backend {

namespace {

using eng::Image;

// A progressive JPEG of thousands of tiny scans takes minutes to decode.
constexpr int kMaxJpegScans = 256;

// The library's struct must stay the first member: libjpeg only knows a pointer to it, and the
// callbacks cast that pointer back to reach the jump buffer and the message.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf exit;
    char message[JMSG_LENGTH_MAX];
};

// Stands in for libjpeg's own handler, which would end the process. It keeps the text and jumps
// back to the setjmp in readJpeg(), which frees the decoder.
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

// libjpeg calls this while it works, also while jpeg_start_decompress() takes in the scans of a
// progressive file. Scan 256 still passes; on reaching scan 257 the decoding ends through the same
// jump as any other error.
void jpegProgress(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(errors->exit, 1);
    }
}

// A PNG read row by row with libpng's own calls; every call that can fail
// runs under its error jump.
class PngRows : public eng::ImageRows {
  public:
    // When start() fails, the destructor frees whatever libpng structs were made by then; those
    // not yet made are null, which png_destroy_read_struct() accepts.
    static std::unique_ptr<PngRows> open(std::shared_ptr<const std::vector<unsigned char>> bytes) {
        std::unique_ptr<PngRows> rows(new PngRows(std::move(bytes)));
        return rows->start() ? std::move(rows) : nullptr;
    }
    ~PngRows() override { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    bool read(unsigned char* rgba, int count) override {
        // With 100 rows of which 60 are read, a count of 50 is refused because only 40 remain.
        // That refusal does not set m_failed, so a smaller request can still succeed, whereas a
        // libpng error ends the reader for good.
        if (m_failed || count < 0 || count > height() - m_row) {
            if (m_why.empty())
                m_why = "read past the last row";
            return false;
        }
        // Set anew on each call, since the jump point made in start() belongs to a function that
        // has already returned.
        if (setjmp(png_jmpbuf(m_png))) {
            m_failed = true;
            m_why = m_message;
            return false;
        }
        const size_t stride = static_cast<size_t>(width()) * 4;
        for (int i = 0; i < count; ++i, ++m_row)
            png_read_row(m_png, rgba + static_cast<size_t>(i) * stride, nullptr);
        return true;
    }

  private:
    explicit PngRows(std::shared_ptr<const std::vector<unsigned char>> bytes)
        : ImageRows(0, 0), m_bytes(std::move(bytes)) {}

    // The error pointer given to png_create_read_struct() is the reader itself. The text goes into
    // a fixed buffer, so no object needing a destructor is skipped by the jump.
    static void failed(png_structp png, png_const_charp message) {
        auto* self = static_cast<PngRows*>(png_get_error_ptr(png));
        std::snprintf(self->m_message, sizeof self->m_message, "%s", message);
        png_longjmp(png, 1);
    }
    static void warned(png_structp, png_const_charp) {}
    static void fromMemory(png_structp png, png_bytep out, size_t size) {
        auto* self = static_cast<PngRows*>(png_get_io_ptr(png));
        // m_at never passes the end, so the subtraction cannot wrap; asking for more than is left
        // becomes a libpng error and takes the usual jump.
        if (size > self->m_bytes->size() - self->m_at)
            png_error(png, "cut short");
        std::memcpy(out, self->m_bytes->data() + self->m_at, size);
        self->m_at += size;
    }

    // Reads the header and asks for RGBA8; false for what libpng cannot
    // read here (the engine's own reader then tries).
    bool start() {
        if (!Image::isPng(*m_bytes))
            return false;
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, failed, warned);
        if (!m_png)
            return false;
        m_info = png_create_info_struct(m_png);
        // From here on, an error in any libpng call of this function lands on this line again and
        // returns false.
        if (!m_info || setjmp(png_jmpbuf(m_png)))
            return false;
        png_set_read_fn(m_png, this, fromMemory);
        png_read_info(m_png, m_info);
        const png_uint_32 w = png_get_image_width(m_png, m_info), h = png_get_image_height(m_png, m_info);
        const int type = png_get_color_type(m_png, m_info), depth = png_get_bit_depth(m_png, m_info);
        // An interlaced picture comes in several passes over all its rows, which does not fit
        // handing out finished rows from top to bottom.
        if (png_get_interlace_type(m_png, m_info) != PNG_INTERLACE_NONE || !Image::sizeAllowed(w, h))
            return false;
        // As the engine's reader gives them: no gamma, 16 bits cut to their high byte.
        if (type == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(m_png);
        // Gray of 1, 2 or 4 bits is stretched to the full range: a 1-bit white pixel becomes 255,
        // not 1.
        if (type == PNG_COLOR_TYPE_GRAY && depth < 8)
            png_set_expand_gray_1_2_4_to_8(m_png);
        if (png_get_valid(m_png, m_info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(m_png);
        if (depth == 16)
            png_set_strip_16(m_png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(m_png);
        // Opaque alpha is added only where neither the colour type nor a tRNS chunk supplies one;
        // otherwise the four-byte pixel is already complete.
        if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(m_png, m_info, PNG_INFO_tRNS))
            png_set_filler(m_png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(m_png, m_info);
        // read() steps through the caller's buffer by width * 4, so any other row length after the
        // conversions would put rows in the wrong place.
        if (png_get_rowbytes(m_png, m_info) != static_cast<size_t>(w) * 4)
            return false;
        setSize(static_cast<int>(w), static_cast<int>(h));
        return true;
    }

    // Shared ownership keeps the file's bytes alive between read() calls, as libpng fetches them
    // piece by piece.
    std::shared_ptr<const std::vector<unsigned char>> m_bytes;
    size_t m_at = 0;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    int m_row = 0;
    bool m_failed = false;
    char m_message[200] = "damaged PNG";
};

} // namespace

std::unique_ptr<eng::ImageRows>
LibraryPhotoDecoder::openRows(std::shared_ptr<const std::vector<unsigned char>> bytes) {
    return PngRows::open(std::move(bytes));
}

// The content decides, not a file name. The length is tested before the three JPEG marker bytes
// are looked at, so shorter input falls through to the message below.
std::optional<Image> LibraryPhotoDecoder::decode(std::span<const unsigned char> bytes, std::string& why) {
    if (Image::isPng(bytes))
        return decodePng(bytes, why);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return decodeJpeg(bytes, why);
    why = bytes.empty() ? "empty file" : "neither PNG nor JPEG";
    return std::nullopt;
}

std::optional<Image> LibraryPhotoDecoder::decodePng(std::span<const unsigned char> bytes, std::string& why) {
    png_image png;
    // libpng's simplified reader requires its opaque pointer to be null at the start, and the
    // version to be filled in.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        why = png.message;
        png_image_free(&png);
        return std::nullopt;
    }
    if (!Image::sizeAllowed(png.width, png.height)) {
        why = "larger than a photo may be";
        png_image_free(&png);
        return std::nullopt;
    }
    // Set after the header is read, because reading it fills in the file's own format.
    // PNG_IMAGE_SIZE follows this choice: 100 by 50 pixels make 100 * 50 * 4 = 20000 bytes.
    png.format = PNG_FORMAT_RGBA;
    Image img;
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    img.pixels.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows packed without gaps, and no background colour is needed since
    // the alpha is kept.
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
    // Set before jpeg_create_decompress(), which can fail too. As info was zeroed, destroying it
    // that early finds no memory manager and does nothing.
    if (setjmp(errors.exit)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // Hooked up only after the create call, which clears the struct apart from a few fields such
    // as err.
    progress.base.progress_monitor = jpegProgress;
    info.progress = &progress.base;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (!Image::sizeAllowed(info.image_width, info.image_height)) {
        std::snprintf(errors.message, sizeof errors.message, "larger than a photo may be");
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Chosen after the header, which sets a default of its own. This libjpeg-turbo format fills
    // the fourth byte with 255, so the picture is opaque.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    img.width = static_cast<int>(info.output_width);
    img.height = static_cast<int>(info.output_height);
    img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    while (info.output_scanline < info.output_height) {
        // jpeg_read_scanlines() advances output_scanline itself. At a width of 640, row 2 starts
        // at byte 2 * 640 * 4 = 5120.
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

bool LibraryPhotoDecoder::writePng(const std::string& path, const unsigned char* rgba, int width,
                                   int height) {
    if (!rgba || width <= 0 || height <= 0)
        return false;
    // A frame read back is opaque: three channels, a quarter less to squeeze.
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // One pixel that is not fully opaque ends the scan and keeps the alpha channel in the file.
    bool opaque = true;
    for (size_t i = 0; i < pixels && opaque; ++i)
        opaque = rgba[i * 4 + 3] == 255;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    volatile bool written = false; // set past the error jump
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        // Zlib's fastest level, rows told from the row above: a screenshot
        // in a few milliseconds, about the size stb's writer makes.
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        // Has to follow png_write_info(), which gives the writer the colour type that
        // png_set_filler() looks at.
        if (opaque)
            png_set_filler(png, 0, PNG_FILLER_AFTER); // the alpha bytes are dropped as rows go out
        for (int y = 0; y < height; ++y)
            png_write_row(png, rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4);
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // The file is closed whether or not the writing worked, and the close counts as well, because
    // buffered bytes may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

} // namespace backend
