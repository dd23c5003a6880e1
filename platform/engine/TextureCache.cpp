#include "engine/TextureCache.h"

#include "engine/resources/Image.h"

namespace eng {

TextureCache& TextureCache::instance() {
    // Never destroyed: what it holds may outlive other statics at exit.
    static auto* cache = new TextureCache();
    return *cache;
}

RefPtr<Texture> TextureCache::known(const std::string& file) {
    if (m_keeping > 0)
        m_kept.insert(file);
    auto it = m_textures.find(file);
    return it != m_textures.end() ? it->second : nullptr;
}

RefPtr<Texture> TextureCache::get(const std::string& file) {
    if (RefPtr<Texture> t = known(file))
        return t;
    // Failures are not remembered: the resource path logs a name once but
    // tells its missing handler every time, which tests rely on.
    std::unique_ptr<ImageRows> rows = ImageRows::open(file);
    if (!rows)
        return nullptr;
    // Read again should the render device be made anew.
    auto source = [file] { return ImageRows::open(file); };
    RefPtr<Texture> t = Texture::createFromRows(*rows, file, std::move(source));
    if (!t) {
        ResourcePath::shared().reportUnreadable(file, "image", rows->why());
        return nullptr;
    }
    m_textures.emplace(file, t);
    return t;
}

RefPtr<Texture> TextureCache::getUndecoded(const std::string& file) {
    if (RefPtr<Texture> t = known(file))
        return t;
    std::unique_ptr<ImageRows> rows = ImageRows::open(file);
    if (!rows)
        return nullptr;
    RefPtr<Texture> t = Texture::createUndecoded(rows->width(), rows->height(), file,
                                                 [file] { return ImageRows::open(file); });
    m_textures.emplace(file, t);
    return t;
}

void TextureCache::add(const std::string& name, const RefPtr<Texture>& texture) {
    if (texture)
        m_textures[name] = texture;
}

bool TextureCache::contains(const std::string& file) const {
    return m_textures.count(file) != 0;
}

void TextureCache::remove(const std::string& file) {
    m_textures.erase(file);
}

void TextureCache::releaseUnused() {
    std::erase_if(m_textures, [this](const auto& entry) {
        return entry.second->refCount() == 1 && !isKept(entry.first);
    });
}

void TextureCache::clear() {
    m_textures.clear();
    m_kept.clear();
}

} // namespace eng
