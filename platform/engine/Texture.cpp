#include "engine/Texture.h"

#include <algorithm>
#include <vector>

#include "engine/RenderDevice.h"

namespace eng {

namespace {
// Never destroyed: cached textures are released by other statics at exit.
std::vector<Texture*>& liveTextures() {
    static auto* all = new std::vector<Texture*>();
    return *all;
}
} // namespace

RefPtr<Texture> Texture::createFromPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name) {
    RefPtr<Texture> t(new Texture());
    t->m_width = width;
    t->m_height = height;
    t->m_pixels = std::move(rgba);
    t->m_name = name;
    liveTextures().push_back(t.get());
    return t;
}

Texture::~Texture() {
    if (m_device && m_id) m_device->destroyTexture(m_id);
    std::erase(liveTextures(), this);
}

void Texture::update(int width, int height, std::vector<uint8_t> rgba) {
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    m_dirty = true;
}

int Texture::deviceId(RenderDevice& device) {
    if (m_device != &device || m_dirty) {
        if (m_device == &device && m_id) device.destroyTexture(m_id);
        m_device = &device;
        m_id = (m_width > 0 && m_height > 0) ? device.createTexture(m_width, m_height, m_pixels.data()) : 0;
        m_dirty = false;
    }
    return m_id;
}

void Texture::forgetDevice(RenderDevice* device) {
    for (Texture* t : liveTextures())
        if (t->m_device == device) {
            t->m_device = nullptr;
            t->m_id = 0;
            t->m_dirty = true;
        }
}

} // namespace eng
