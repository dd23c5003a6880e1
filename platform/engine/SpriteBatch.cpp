#include "engine/SpriteBatch.h"

#include "engine/TextureCache.h"

namespace eng {

RefPtr<SpriteBatch> SpriteBatch::create(const std::string& imageFile, int capacity) {
    return makeRef<SpriteBatch>(imageFile, capacity);
}

bool SpriteBatch::init(const std::string& imageFile, int capacity) {
    // A missing image is logged by the cache; the batch still holds sprites.
    m_texture = TextureCache::instance().get(imageFile);
    m_capacity = capacity;
    return true;
}

} // namespace eng
