#pragma once
// Textures by image file name, decoded once and shared.
#include <map>
#include <string>

#include "engine/Texture.h"

namespace eng {

class TextureCache {
  public:
    static TextureCache& instance();

    // The texture of an image resource, or null (one log line) when it is
    // missing or cannot be decoded.
    RefPtr<Texture> get(const std::string& file);
    // Registers a texture made in memory under a name.
    void add(const std::string& name, const RefPtr<Texture>& texture);
    bool contains(const std::string& file) const;
    void remove(const std::string& file);
    // Forgets the textures nothing else holds (asked for again, they are
    // decoded again).
    void releaseUnused();
    void clear();

  private:
    std::map<std::string, RefPtr<Texture>> m_textures;
};

} // namespace eng
