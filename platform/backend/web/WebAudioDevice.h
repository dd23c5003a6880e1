#pragma once
// Music and sound effects through the browser's Web Audio: the MP3s are
// decoded by the browser itself (decodeAudioData), music and effects each
// play through their own gain. The browser lets sound start only after the
// player's first gesture; music asked for before then starts with it,
// effects asked for before then are not played.
//
//   auto audio = web::WebAudioDevice::open();
//   eng::Audio::setDevice(audio.get());
//
// Files are found through the resource path ("sound"); a missing one is
// reported there once and plays as silence. The JavaScript half lives in
// WebAudio.js (Module.zintaraAudio).
#include <map>
#include <memory>
#include <string>

#include "engine/Audio.h"

namespace eng {
class ResourcePath;
}

namespace web {

class WebAudioDevice : public eng::AudioDevice {
  public:
    static std::unique_ptr<WebAudioDevice> open();
    static std::unique_ptr<WebAudioDevice> open(eng::ResourcePath& resources);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    // Asked for and not paused (also while waiting for the first gesture).
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return m_musicVolume; }

    void preloadEffect(const std::string& file) override;
    unsigned playEffect(const std::string& file, bool loop) override;
    void stopEffect(unsigned id) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return m_effectsVolume; }

  private:
    explicit WebAudioDevice(eng::ResourcePath& resources) : m_resources(resources) {}
    // The file's path in the page's file system, or "" when it is missing.
    const std::string& pathOf(const std::string& file);

    eng::ResourcePath& m_resources;
    std::map<std::string, std::string> m_paths;
    unsigned m_nextId = 1;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
};

} // namespace web
