/*
 * Keeps named frames and loads them on demand. Adding a sheet files its frames by name and
 * remembers which names came from it; releasing an idle sheet swaps that record for a note from
 * frame name to plist, which a later lookup uses to load the sheet again. Lookups return raw
 * pointers backed by the map's reference, so a caller that keeps one past a removal must hold its
 * own.
 */
#include "engine/SpriteFrameCache.h"

#include "engine/TextureCache.h"
#include "engine/internal/SheetData.h"

namespace eng {

SpriteFrameCache& SpriteFrameCache::instance() {
    // Never destroyed: what it holds may outlive other statics at exit.
    static auto* cache = new SpriteFrameCache();
    return *cache;
}

bool SpriteFrameCache::addSheet(const std::string& plistFile) {
    if (m_sheets.count(plistFile))
        return true;
    auto sheet = loadSheet(plistFile);
    if (!sheet)
        return false;
    RefPtr<Texture> texture = TextureCache::instance().get(sheet->texture);
    if (!texture)
        return false;
    // The sheet is recorded only once data and texture have both loaded, so a failed attempt can
    // be repeated. A frame name that is already present is replaced by the new frame.
    std::vector<std::string>& names = m_sheets[plistFile];
    for (const SheetFrame& f : sheet->frames) {
        m_released.erase(f.name);
        m_frames[f.name] = SpriteFrame::create(
            texture,
            Rect(static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.width),
                 static_cast<float>(f.height)),
            f.rotated, Vec2(f.offsetX, f.offsetY),
            Size(static_cast<float>(f.originalWidth), static_cast<float>(f.originalHeight)), f.name);
        names.push_back(f.name);
    }
    return true;
}

SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::frame(const std::string& name) {
    if (SpriteFrame* f = find(name))
        return f;
    if (auto it = m_released.find(name); it != m_released.end()) {
        // Copied because addSheet erases entries of m_released, which would leave a reference to
        // this string dangling.
        const std::string plist = it->second;
        if (addSheet(plist))
            if (SpriteFrame* f = find(name))
                return f;
    }
    RefPtr<Texture> texture = TextureCache::instance().get(name);
    if (!texture)
        return nullptr;
    RefPtr<SpriteFrame> f = SpriteFrame::createWithTexture(texture, name);
    m_frames[name] = f;
    return f.get();
}

void SpriteFrameCache::addFrame(const std::string& name, const RefPtr<SpriteFrame>& frame) {
    if (frame)
        m_frames[name] = frame;
}

// Unlike releaseUnused, this leaves no note in m_released, so asking for one of these names later
// does not bring the sheet back.
void SpriteFrameCache::removeSheet(const std::string& plistFile) {
    auto it = m_sheets.find(plistFile);
    if (it == m_sheets.end())
        return;
    for (const std::string& n : it->second)
        m_frames.erase(n);
    m_sheets.erase(it);
}

bool SpriteFrameCache::hasSheet(const std::string& plistFile) const {
    return m_sheets.count(plistFile) != 0;
}

void SpriteFrameCache::releaseUnused() {
    auto unused = [this](const std::string& name) {
        auto it = m_frames.find(name);
        return it == m_frames.end() || it->second->refCount() == 1;
    };
    std::map<std::string, bool> inSheet;
    for (auto it = m_sheets.begin(); it != m_sheets.end();) {
        const std::vector<std::string>& names = it->second;
        bool idle = true;
        for (const std::string& n : names) {
            inSheet[n] = true;
            // The loop runs on after a frame in use is found, because inSheet needs every name for
            // the second pass below.
            idle = idle && unused(n);
        }
        if (!idle) {
            ++it;
            continue;
        }
        for (const std::string& n : names) {
            m_frames.erase(n);
            m_released[n] = it->first;
        }
        it = m_sheets.erase(it);
    }
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        // A count of 1 means the map holds the sole reference. Names seen in a sheet are skipped,
        // so a sheet that stays keeps its idle frames too.
        if (!inSheet.count(it->first) && it->second->refCount() == 1)
            it = m_frames.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::clear() {
    m_frames.clear();
    m_sheets.clear();
    m_released.clear();
}

} // namespace eng
