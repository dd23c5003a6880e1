/*
 * Gives the whole program one AudioDevice and lets the platform's device be exchanged behind it.
 * Audio::device() returns the same switching object each time, which passes calls to its target:
 * the silent device until setDevice() names another. The music and effects switches are applied in
 * that object, so callers need not ask whether sound is on. It also remembers the looping music
 * asked for, which setMusicOn() uses to start it again.
 */
#include "engine/Audio.h"

namespace eng {

namespace {
// Stands in when there is no platform device: it makes no sound but keeps volumes and the playing
// state, so what callers set can be read back.
class SilentAudio : public AudioDevice {
  public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override { m_playing = true; }
    void stopMusic() override { m_playing = false; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return m_playing; }
    void setMusicVolume(float v) override { m_music = v; }
    float musicVolume() const override { return m_music; }
    void preloadEffect(const std::string&) override {}
    // Counts up before returning, so the first id is 1 and 0 stays free for an effect held back.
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

// Passes everything to the platform's device except what a switch holds
// back. An effect held back gets id 0, which no device hands out, so
// stopping or pausing it later reaches nothing.
class SwitchedAudio : public AudioDevice {
  public:
    AudioDevice* target = &g_silent;
    bool musicOn = true;
    bool effectsOn = true;
    // The looping music asked for last and not stopped since.
    std::string wantedMusic;

    void preloadMusic(const std::string& file) override { target->preloadMusic(file); }
    void playMusic(const std::string& file, bool loop) override {
        // Noted even while music is off, so switching on later starts the newest request. Music
        // played once clears the note, as it should not come back.
        wantedMusic = loop ? file : std::string();
        if (musicOn)
            target->playMusic(file, loop);
    }
    void stopMusic() override {
        wantedMusic.clear();
        target->stopMusic();
    }
    void pauseMusic() override { target->pauseMusic(); }
    // Held back while music is off, or a pause and resume of the game could bring it back.
    void resumeMusic() override {
        if (musicOn)
            target->resumeMusic();
    }
    bool isMusicPlaying() const override { return target->isMusicPlaying(); }
    void setMusicVolume(float volume) override { target->setMusicVolume(volume); }
    float musicVolume() const override { return target->musicVolume(); }

    void preloadEffect(const std::string& file) override { target->preloadEffect(file); }
    unsigned playEffect(const std::string& file, bool loop) override {
        return effectsOn ? target->playEffect(file, loop) : 0;
    }
    void stopEffect(unsigned id) override {
        if (id != 0)
            target->stopEffect(id);
    }
    void pauseEffect(unsigned id) override {
        if (id != 0)
            target->pauseEffect(id);
    }
    void resumeEffect(unsigned id) override {
        if (id != 0)
            target->resumeEffect(id);
    }
    void pauseAllEffects() override { target->pauseAllEffects(); }
    void resumeAllEffects() override { target->resumeAllEffects(); }
    void stopAllEffects() override { target->stopAllEffects(); }
    void unloadEffect(const std::string& file) override { target->unloadEffect(file); }
    void setEffectsVolume(float volume) override { target->setEffectsVolume(volume); }
    float effectsVolume() const override { return target->effectsVolume(); }
};

SwitchedAudio g_switched;
} // namespace

AudioDevice& Audio::device() {
    return g_switched;
}
// Only the target changes: the switches and the wanted music stay, and nothing is started or
// stopped on either device. The device is not owned, so set another or null before it goes away.
void Audio::setDevice(AudioDevice* device) {
    g_switched.target = device ? device : &g_silent;
}

void Audio::setMusicOn(bool on) {
    // Without this, switching on twice would start the running music again.
    if (on == g_switched.musicOn)
        return;
    g_switched.musicOn = on;
    // The wanted music is kept, so switching back on brings the same music.
    if (!on)
        g_switched.target->stopMusic();
    else if (!g_switched.wantedMusic.empty()) {
        // Looping is right here because only looping music is ever noted.
        g_switched.target->playMusic(g_switched.wantedMusic, true);
    }
}

// Effects stopped here are not remembered, so looping ones must be played again by their callers
// after switching on.
void Audio::setEffectsOn(bool on) {
    g_switched.effectsOn = on;
    if (!on)
        g_switched.target->stopAllEffects();
}

void Audio::resetSwitches() {
    g_switched.musicOn = true;
    g_switched.effectsOn = true;
    g_switched.wantedMusic.clear();
}

bool Audio::musicOn() {
    return g_switched.musicOn;
}

bool Audio::effectsOn() {
    return g_switched.effectsOn;
}

} // namespace eng
