/*
 * Keeps an image's pixels in step with the copy a render device holds. Pixels arrive whole or as
 * rows, and deviceId() is where a draw gets an id, uploading first if the device has changed or
 * the pixels are newer. Once the upload succeeds, a texture with a source drops its own pixels and
 * relies on that source to make them again. A file-wide list of live textures lets forgetDevice()
 * reset those tied to a device that is going away.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"
#include "engine/RenderDevice.h"

namespace eng {

namespace {
// Never destroyed: cached textures are released by other statics at exit.
std::vector<Texture*>& liveTextures() {
    static auto* all = new std::vector<Texture*>();
    return *all;
}

RenderDevice* g_uploadDevice = nullptr;

// Looks at every fourth byte from index 3, the alpha of each RGBA pixel. An empty buffer counts as
// not opaque.
bool allOpaque(const uint8_t* rgba, size_t size) {
    for (size_t i = 3; i < size; i += 4)
        if (rgba[i] != 255)
            return false;
    return size > 0;
}
} // namespace

RefPtr<Texture> Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba,
                                          const std::string& name, Source source) {
    RefPtr<Texture> t(new Texture());
    t->setPixels(width, height, std::move(rgba));
    // Has to be set before uploadEarly(), which does nothing without a source.
    t->m_source = std::move(source);
    t->m_name = name;
    liveTextures().push_back(t.get());
    t->uploadEarly();
    return t;
}

RefPtr<Texture> Texture::createFromRows(ImageRows& rows, const std::string& name, Source source) {
    RefPtr<Texture> t(new Texture());
    t->m_source = std::move(source);
    t->m_name = name;
    // Without a source the pixels must stay in memory, as nothing could make them again for
    // another device.
    if (g_uploadDevice && t->m_source) {
        // Marked as current on this device, so the next deviceId() returns the id instead of
        // reading the source a second time.
        t->m_device = g_uploadDevice;
        t->m_dirty = false;
        if (!t->uploadRows(*g_uploadDevice, rows))
            return nullptr;
    } else {
        std::vector<uint8_t> rgba(static_cast<size_t>(rows.width()) * static_cast<size_t>(rows.height()) * 4);
        if (!rows.read(rgba.data(), rows.height()))
            return nullptr;
        t->setPixels(rows.width(), rows.height(), std::move(rgba));
    }
    liveTextures().push_back(t.get());
    return t;
}

RefPtr<Texture> Texture::createUndecoded(int width, int height, const std::string& name, Source source) {
    RefPtr<Texture> t(new Texture());
    t->m_width = width;
    t->m_height = height;
    t->m_source = std::move(source);
    t->m_name = name;
    // No uploadEarly() here: it would run the source at once and defeat the delayed decoding.
    liveTextures().push_back(t.get());
    return t;
}

bool Texture::uploadRows(RenderDevice& device, ImageRows& rows) {
    const int w = rows.width(), h = rows.height();
    bool opaque = true;
    m_width = w;
    m_height = h;
    m_id = device.createTextureFromRows(w, h, [&](uint8_t* rgba, int count) {
        if (!rows.read(rgba, count))
            return false;
        // Opacity is gathered band by band, since the whole picture is never in memory to be
        // scanned afterwards.
        opaque = opaque && allOpaque(rgba, static_cast<size_t>(w) * static_cast<size_t>(count) * 4);
        return true;
    });
    m_opaque = m_id && opaque;
    return m_id != 0;
}

void Texture::setUploadDevice(RenderDevice* device) {
    g_uploadDevice = device;
}

void Texture::uploadEarly() {
    if (g_uploadDevice && m_source)
        deviceId(*g_uploadDevice);
}

Texture::~Texture() {
    if (m_device && m_id)
        m_device->destroyTexture(m_id);
    // The list holds plain pointers, so a texture left in it would be written to after its death
    // by forgetDevice().
    std::erase(liveTextures(), this);
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    m_opaque = allOpaque(m_pixels.data(), m_pixels.size());
}

void Texture::update(int width, int height, std::vector<uint8_t> rgba, Source source) {
    setPixels(width, height, std::move(rgba));
    m_source = std::move(source);
    m_dirty = true;
    uploadEarly();
}

bool Texture::isOpaqueIn(const Rect& r) const {
    if (m_opaque)
        return true;
    if (m_pixels.empty())
        return false;
    // Rounds outwards, so partly covered pixels count too: x from 2.3 to 4.1 checks columns 2, 3
    // and 4. The result is clamped to the picture, and an empty overlap is not opaque.
    const int x0 = std::max(0, static_cast<int>(std::floor(r.minX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(r.minY())));
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(r.maxX())));
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(r.maxY())));
    if (x0 >= x1 || y0 >= y1)
        return false;
    for (int y = y0; y < y1; ++y) {
        // Points at the alpha of the row's first pixel: with width 4, x0 1 and y 2 that is byte (2
        // * 4 + 1) * 4 + 3 = 39.
        const uint8_t* row = &m_pixels[(static_cast<size_t>(y) * m_width + x0) * 4 + 3];
        for (int x = x0; x < x1; ++x, row += 4)
            if (*row != 255)
                return false;
    }
    return true;
}

int Texture::deviceId(RenderDevice& device) {
    if (m_device == &device && !m_dirty)
        return m_id;
    if (m_device == &device && m_id)
        device.destroyTexture(m_id);
    m_device = &device;
    m_id = 0;
    // Cleared before the upload is tried, so a failure leaves id 0 and is not repeated on each
    // draw, only after update(), forgetDevice() or with another device.
    m_dirty = false;
    if (m_pixels.empty()) {
        std::unique_ptr<ImageRows> rows = m_source ? m_source() : nullptr;
        if (m_source && (!rows || !uploadRows(device, *rows)))
            log("Cannot make the pixels of %s", m_name.c_str());
        return m_id;
    }
    if (m_width > 0 && m_height > 0)
        m_id = device.createTexture(m_width, m_height, m_pixels.data());
    // The device has its own copy now; the source can make ours again.
    if (m_id && m_source) {
        // m_opaque keeps its value from setPixels(), so isOpaque() still answers after this.
        m_pixels.clear();
        m_pixels.shrink_to_fit();
    }
    return m_id;
}

void Texture::forgetDevice(RenderDevice* device) {
    if (g_uploadDevice == device)
        g_uploadDevice = nullptr;
    for (Texture* t : liveTextures())
        if (t->m_device == device) {
            // Ids are dropped without destroyTexture(), and the destructor then skips the device
            // as well.
            t->m_device = nullptr;
            t->m_id = 0;
            t->m_dirty = true;
        }
}

} // namespace eng
