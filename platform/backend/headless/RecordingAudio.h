#pragma once
// An audio device that plays nothing and remembers what it was asked, with
// the virtual time of each request, so tests can check what a player hears.
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace eng {

struct SoundEvent {
    double time;      // virtual seconds
    std::string what; // "effect", "music", "stopMusic", "pauseAll", ...
    std::string file; // empty for calls without a file
    unsigned id = 0;
    bool loop = false;
};

class RecordingAudio : public AudioDevice {
  public:
    const std::vector<SoundEvent>& events() const { return m_events; }
    void clear() { m_events.clear(); }
    // Effects played (once or looping) with this file name.
    int effectCount(const std::string& file) const;
    const std::string& currentMusic() const { return m_music; }
    bool musicPaused() const { return m_musicPaused; }
    bool effectsPaused() const { return m_effectsPaused; }
    bool isPreloaded(const std::string& file) const;
    // Playing and held by neither pause, as a real device keeps them: an
    // effect the game paused on its own stays paused through resumeAllEffects.
    bool effectHeard(unsigned id) const;

    void preloadMusic(const std::string& file) override;
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !m_music.empty() && !m_musicPaused; }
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
    void record(const std::string& what, const std::string& file = {}, unsigned id = 0, bool loop = false);
    std::vector<SoundEvent> m_events;
    std::vector<std::string> m_preloaded;
    std::string m_music;
    bool m_musicPaused = false;
    bool m_effectsPaused = false;
    float m_musicVolume = 1, m_effectsVolume = 1;
    unsigned m_nextId = 0;
};

} // namespace eng
