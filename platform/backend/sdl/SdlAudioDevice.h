#pragma once
// Music and sound effects on SDL_mixer.
//
//   if (auto audio = sdl::SdlAudioDevice::open()) eng::Audio::setDevice(audio.get());
//
// Files are found through the resource path ("sound"); a missing or
// undecodable one is reported there once and plays as silence. An effect id
// names one playback on one channel: when the channel is reused the old id
// stops matching, so a stale id never touches another sound.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {
class ResourcePath;
}

namespace sdl {

class SdlAudioDevice : public eng::AudioDevice {
  public:
    // Opens the audio output; nothing when there is none (logged).
    static std::unique_ptr<SdlAudioDevice> open();
    static std::unique_ptr<SdlAudioDevice> open(eng::ResourcePath& resources);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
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

    // Whether this playback is still going (paused counts as going).
    bool isEffectPlaying(unsigned id) const;
    bool isEffectPaused(unsigned id) const;

  private:
    explicit SdlAudioDevice(eng::ResourcePath& resources) : m_resources(resources) {}
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    // The channel this id still owns, or -1.
    int channelOf(unsigned id) const;
    void allocateChannels(int count);

    eng::ResourcePath& m_resources;
    // A null entry remembers a file that could not be loaded.
    std::map<std::string, Mix_Music*> m_music;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::vector<unsigned> m_generation; // per channel, bumped on each play
    std::vector<bool> m_heldByGame;     // per channel: paused by pauseEffect
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
};

} // namespace sdl
