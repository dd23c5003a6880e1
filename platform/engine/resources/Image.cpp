#include "engine/resources/Image.h"

#include "engine/Log.h"

#include <climits>
#include <cstring>
#include <stb_image.h>
#include <stb_image_write.h>

namespace eng {

namespace {

using Bytes = std::span<const unsigned char>;

PhotoDecoder* g_photoDecoder = nullptr;

uint32_t be32(Bytes b, size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

bool isJpeg(Bytes b) {
    return b.size() >= 2 && b[0] == 0xFF && b[1] == 0xD8;
}

// The chunks of a PNG without the image-data chunks that hold nothing: the
// reader would copy "nothing" into a buffer it has not made yet. A chunk
// longer than the rest of the file is refused here, before the reader
// allocates what it claims.
std::optional<std::vector<unsigned char>> withoutEmptyData(Bytes png, std::string& why) {
    std::vector<unsigned char> out(png.begin(), png.begin() + 8);
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = be32(png, at);
        const bool emptyData = length == 0 && std::memcmp(&png[at + 4], "IDAT", 4) == 0;
        const size_t chunk = 12 + static_cast<size_t>(length);
        if (chunk > png.size() - at) {
            why = format("damaged PNG: a chunk of %u bytes in the last %zu", length, png.size() - at);
            return std::nullopt;
        }
        if (!emptyData)
            out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(at),
                       png.begin() + static_cast<std::ptrdiff_t>(at + chunk));
        at += chunk;
        if (std::memcmp(&png[at - chunk + 4], "IEND", 4) == 0)
            return out; // what follows the end is never read
    }
    // No end chunk: the file was cut, maybe inside a chunk's header.
    if (at < png.size()) {
        why = format("damaged PNG: cut short %zu bytes into a chunk", png.size() - at);
        return std::nullopt;
    }
    return out;
}

// Huffman tables whose code counts add up past 256 overrun the reader's
// table; they can appear before any scan or between progressive scans.
std::string jpegHuffmanFault(Bytes jpeg) {
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) {
            ++at; // entropy-coded data between markers
            continue;
        }
        const unsigned char marker = jpeg[at + 1];
        // Stuffed zero bytes, fill bytes and restart markers carry no length.
        if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9)
            break;
        const size_t length = static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (marker == 0xC4) {
            // As the reader goes: table after table while the length lasts,
            // reading on past the segment or the file (as zeros) if it says so.
            auto byteAt = [&](size_t i) -> size_t { return i < jpeg.size() ? jpeg[i] : 0; };
            long remaining = static_cast<long>(length) - 2;
            size_t t = at + 4;
            while (remaining > 0) {
                size_t codes = 0;
                for (size_t i = 1; i <= 16; ++i)
                    codes += byteAt(t + i);
                if (codes > 256)
                    return format("a Huffman table of %zu codes", codes);
                t += 17 + codes;
                remaining -= static_cast<long>(17 + codes);
            }
        }
        if (length < 2 || at + 2 + length > jpeg.size())
            break; // the reader reports the truncation
        at += 2 + length;
    }
    return {};
}

} // namespace

bool Image::isPng(std::span<const unsigned char> b) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), signature, 8) == 0;
}

std::optional<Image> Image::decode(std::span<const unsigned char> bytes, std::string* why) {
    auto fail = [why](std::string reason) -> std::optional<Image> {
        if (why)
            *why = std::move(reason);
        return std::nullopt;
    };
    if (bytes.empty())
        return fail("empty file");
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        return fail("file too large");
    std::vector<unsigned char> cleaned;
    if (isPng(bytes)) {
        std::string fault;
        std::optional<std::vector<unsigned char>> screened = withoutEmptyData(bytes, fault);
        if (!screened)
            return fail(fault);
        cleaned = std::move(*screened);
        bytes = cleaned;
    } else if (isJpeg(bytes)) {
        // The built-in JPEG reader trusts the coded data too far to be safe on
        // a damaged file; where the platform has a decoder made for hostile
        // files (libjpeg-turbo on a desktop, faster here as well) it reads ours too.
        if (g_photoDecoder) {
            std::string reason;
            std::optional<Image> img = decodeOutside(bytes, reason);
            if (!img)
                return fail("damaged JPEG: " + reason);
            return img;
        }
        if (std::string fault = jpegHuffmanFault(bytes); !fault.empty())
            return fail("damaged JPEG: " + fault);
    } else {
        return fail("neither PNG nor JPEG");
    }
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
        const char* reason = stbi_failure_reason();
        return fail(reason ? reason : "unknown format");
    }
    if (!sizeAllowed(w, h))
        return fail(format("%d x %d pixels is larger than a picture may be", w, h));
    unsigned char* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        return fail(reason ? reason : "cannot be decoded");
    }
    Image img;
    img.width = w;
    img.height = h;
    img.pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return img;
}

std::optional<Image> Image::load(std::string_view name, ResourcePath& res) {
    std::optional<std::vector<unsigned char>> bytes = res.readFile(name, "image");
    if (!bytes)
        return std::nullopt;
    std::string why;
    std::optional<Image> img = decode(*bytes, &why);
    if (!img)
        res.reportUnreadable(name, "image", why);
    return img;
}

std::optional<Image> Image::decodeOutside(std::span<const unsigned char> bytes, std::string& why) {
    if (!g_photoDecoder) {
        why = "no decoder for pictures from outside the game";
        return std::nullopt;
    }
    std::optional<Image> img = g_photoDecoder->decode(bytes, why);
    if (img &&
        (!sizeAllowed(img->width, img->height) ||
         img->pixels.size() != static_cast<size_t>(img->width) * static_cast<size_t>(img->height) * 4)) {
        why = "the decoder gave a picture of the wrong size";
        return std::nullopt;
    }
    return img;
}

namespace {

// Rows handed out from a picture already decoded whole.
class RowsInMemory : public ImageRows {
  public:
    RowsInMemory(int width, int height, std::vector<unsigned char> rgba)
        : ImageRows(width, height), m_rgba(std::move(rgba)) {}
    bool read(unsigned char* rgba, int count) override {
        const size_t row = static_cast<size_t>(width()) * 4;
        if (count < 0 || m_next + static_cast<size_t>(count) * row > m_rgba.size()) {
            m_why = "read past the last row";
            return false;
        }
        std::memcpy(rgba, m_rgba.data() + m_next, static_cast<size_t>(count) * row);
        m_next += static_cast<size_t>(count) * row;
        if (m_next == m_rgba.size()) {
            m_rgba.clear(); // every row handed out
            m_rgba.shrink_to_fit();
            m_next = 0;
        }
        return true;
    }

  private:
    std::vector<unsigned char> m_rgba;
    size_t m_next = 0;
};

} // namespace

std::unique_ptr<ImageRows> ImageRows::fromPixels(int width, int height, std::vector<unsigned char> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return nullptr;
    return std::make_unique<RowsInMemory>(width, height, std::move(rgba));
}

std::unique_ptr<ImageRows> ImageRows::open(std::string_view name, ResourcePath& res) {
    std::optional<std::vector<unsigned char>> bytes = res.readFile(name, "image");
    if (!bytes)
        return nullptr;
    auto file = std::make_shared<const std::vector<unsigned char>>(std::move(*bytes));
    if (g_photoDecoder)
        if (std::unique_ptr<ImageRows> rows = g_photoDecoder->openRows(file)) {
            const int w = rows->width(), h = rows->height();
            if (Image::sizeAllowed(w, h))
                return rows;
            res.reportUnreadable(name, "image",
                                 format("%d x %d pixels is larger than a picture may be", w, h));
            return nullptr;
        }
    std::string why;
    std::optional<Image> img = Image::decode(*file, &why);
    if (!img) {
        res.reportUnreadable(name, "image", why);
        return nullptr;
    }
    return fromPixels(img->width, img->height, std::move(img->pixels));
}

std::unique_ptr<ImageRows> PhotoDecoder::openRows(std::shared_ptr<const std::vector<unsigned char>>) {
    return nullptr;
}

void PhotoDecoder::setShared(PhotoDecoder* decoder) {
    g_photoDecoder = decoder;
}

PhotoDecoder* PhotoDecoder::shared() {
    return g_photoDecoder;
}

namespace {
bool stbWritePng(const std::string& path, const unsigned char* rgba, int width, int height) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}
} // namespace

bool PhotoDecoder::writePng(const std::string& path, const unsigned char* rgba, int width, int height) {
    return stbWritePng(path, rgba, width, height);
}

bool writePng(const std::string& path, const unsigned char* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return false;
    if (PhotoDecoder* platform = PhotoDecoder::shared())
        return platform->writePng(path, rgba, width, height);
    return stbWritePng(path, rgba, width, height);
}

} // namespace eng
