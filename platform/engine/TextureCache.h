#pragma once
// Textures by image file name, decoded once and shared.
#include <map>
#include <set>
#include <string>

#include "engine/Texture.h"

namespace eng {

class TextureCache {
  public:
    static TextureCache& instance();

    // The texture of an image resource, or null (one log line) when it is
    // missing or cannot be decoded.
    RefPtr<Texture> get(const std::string& file);
    // The same, but decoded only when first drawn (Texture::createUndecoded):
    // now only its size is read. get() then hands out this one.
    RefPtr<Texture> getUndecoded(const std::string& file);
    // Registers a texture made in memory under a name.
    void add(const std::string& name, const RefPtr<Texture>& texture);
    bool contains(const std::string& file) const;
    void remove(const std::string& file);
    // Forgets the textures nothing else holds (asked for again, they are
    // decoded again), but for the kept ones.
    void releaseUnused();
    void clear();

    // While one is alive, every texture asked for is kept: it stays when
    // nothing holds it any more (a frame shown again and again, like the
    // level frame between levels, is not decoded every time).
    //   { TextureCache::Keeping keep; buildFrame(); }
    class Keeping {
      public:
        Keeping() { ++instance().m_keeping; }
        ~Keeping() { --instance().m_keeping; }
        Keeping(const Keeping&) = delete;
        Keeping& operator=(const Keeping&) = delete;
    };
    bool isKept(const std::string& file) const { return m_kept.count(file) != 0; }

  private:
    // The texture already made for `file`, or null; kept while a scope keeps.
    RefPtr<Texture> known(const std::string& file);
    std::map<std::string, RefPtr<Texture>> m_textures;
    std::set<std::string> m_kept;
    int m_keeping = 0;
};

} // namespace eng
