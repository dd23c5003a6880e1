#pragma once
// Background music and sound effects. The platform supplies the device; until
// one is set a silent device answers.
#include <string>

namespace eng {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    virtual void preloadMusic(const std::string& file) = 0;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    // 0..1
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    virtual void preloadEffect(const std::string& file) = 0;
    // Returns an id for stopping, pausing or resuming this one playback.
    virtual unsigned playEffect(const std::string& file, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    // One effect held by the game (a level under its pause panel).
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    // All effects held while the game is in the background. The two pauses
    // are kept apart: resuming all leaves an effect the game paused on its
    // own paused until the game resumes it.
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void unloadEffect(const std::string& file) = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;
};

class Audio {
  public:
    static AudioDevice& device();
    // nullptr restores the silent device. Not owned.
    static void setDevice(AudioDevice* device);
};

} // namespace eng
