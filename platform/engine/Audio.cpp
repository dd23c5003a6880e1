/*
 * Gives callers an audio device at all times, so they need no null check. A device that makes no
 * sound answers until the platform sets its own, and again once null is set. It remembers the
 * volumes and whether music was started, so what callers set reads back.
 */
#include "engine/Audio.h"

namespace eng {

namespace {
class SilentAudio : public AudioDevice {
  public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override { m_playing = true; }
    void stopMusic() override { m_playing = false; }
    // Leaves m_playing alone: paused music still reports as playing.
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return m_playing; }
    void setMusicVolume(float v) override { m_music = v; }
    float musicVolume() const override { return m_music; }
    void preloadEffect(const std::string&) override {}
    // Ids count up from 1, so successive playbacks get different ids.
    unsigned playEffect(const std::string&, bool) override { return ++m_next; }
    void stopEffect(unsigned) override {}
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void unloadEffect(const std::string&) override {}
    void setEffectsVolume(float v) override { m_effects = v; }
    float effectsVolume() const override { return m_effects; }

  private:
    bool m_playing = false;
    float m_music = 1, m_effects = 1;
    unsigned m_next = 0;
};

SilentAudio g_silent;
AudioDevice* g_device = &g_silent;
} // namespace

AudioDevice& Audio::device() {
    return *g_device;
}
void Audio::setDevice(AudioDevice* device) {
    g_device = device ? device : &g_silent;
}

} // namespace eng
