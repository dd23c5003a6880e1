#pragma once
// Sprite frames by name: filled from sprite-sheet .plist files, and with
// plain image files, each registered as one frame under its file name the
// first time it is asked for.
#include <map>
#include <string>
#include <vector>

#include "engine/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& instance();

    // Loads a sheet and its texture; false (logged) when either is unusable.
    // Loading a sheet again is a no-op that returns true.
    bool addSheet(const std::string& plistFile);
    // A frame of a loaded sheet, else the image file of that name as a
    // frame; null (logged by the image loader) when neither exists.
    SpriteFrame* frame(const std::string& name);
    // A frame of a loaded sheet or an already registered image; never loads
    // or logs.
    SpriteFrame* find(const std::string& name) const;
    void addFrame(const std::string& name, const RefPtr<SpriteFrame>& frame);
    // Forgets the sheet's frames (sprites showing them keep theirs).
    void removeSheet(const std::string& plistFile);
    bool hasSheet(const std::string& plistFile) const;
    // Forgets the sheets none of whose frames anything else holds, and the
    // image frames nothing else holds. A frame of a forgotten sheet asked for
    // later loads its sheet again.
    void releaseUnused();
    void clear();

  private:
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
    std::map<std::string, std::vector<std::string>> m_sheets; // plist -> its frame names
    std::map<std::string, std::string> m_released;            // frame name -> the forgotten sheet's plist
};

} // namespace eng
