/*
 * Turns playback requests into entries of one growing event log and answers questions about
 * effects by reading that log back. Music state, the preloaded list, volumes and pause flags live
 * in members beside it, so they survive clear(), while effectCount() and effectHeard() see only
 * what was logged since. Volume changes leave no entry.
 */
#include "backend/headless/RecordingAudio.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SceneManager.h"

namespace eng {

void RecordingAudio::record(const std::string& what, const std::string& file, unsigned id, bool loop) {
    m_events.push_back({SceneManager::instance().time(), what, file, id, loop});
}

int RecordingAudio::effectCount(const std::string& file) const {
    return static_cast<int>(std::count_if(m_events.begin(), m_events.end(), [&](const SoundEvent& e) {
        return e.what == "effect" && e.file == file;
    }));
}

bool RecordingAudio::isPreloaded(const std::string& file) const {
    return std::find(m_preloaded.begin(), m_preloaded.end(), file) != m_preloaded.end();
}

void RecordingAudio::preloadMusic(const std::string& file) {
    record("preloadMusic", file);
}
void RecordingAudio::playMusic(const std::string& file, bool loop) {
    m_music = file;
    // A new track starts unpaused even if the previous one was paused, which isMusicPlaying()
    // depends on.
    m_musicPaused = false;
    record("music", file, 0, loop);
    logVerbose("Music: %s", file.c_str());
}
void RecordingAudio::stopMusic() {
    m_music.clear();
    record("stopMusic");
}
void RecordingAudio::pauseMusic() {
    m_musicPaused = true;
    record("pauseMusic");
}
void RecordingAudio::resumeMusic() {
    m_musicPaused = false;
    record("resumeMusic");
}
void RecordingAudio::setMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
}
void RecordingAudio::preloadEffect(const std::string& file) {
    // Keeps one list entry per file however often it is preloaded; the request itself is logged
    // every time.
    if (!isPreloaded(file))
        m_preloaded.push_back(file);
    record("preloadEffect", file);
}
unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    // Incremented before use, so the first effect gets 1 and 0 stays the id of entries about no
    // single effect.
    unsigned id = ++m_nextId;
    record("effect", file, id, loop);
    logVerbose("Sound: %s", file.c_str());
    return id;
}
void RecordingAudio::stopEffect(unsigned id) {
    record("stopEffect", {}, id);
}
void RecordingAudio::pauseEffect(unsigned id) {
    record("pauseEffect", {}, id);
}
void RecordingAudio::resumeEffect(unsigned id) {
    record("resumeEffect", {}, id);
}
void RecordingAudio::pauseAllEffects() {
    m_effectsPaused = true;
    record("pauseAllEffects");
}
void RecordingAudio::resumeAllEffects() {
    m_effectsPaused = false;
    record("resumeAllEffects");
}
void RecordingAudio::stopAllEffects() {
    record("stopAllEffects");
}
void RecordingAudio::unloadEffect(const std::string& file) {
    std::erase(m_preloaded, file);
    record("unloadEffect", file);
}
void RecordingAudio::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

} // namespace eng

namespace eng {

// Replays the log in order, keeping an effect's own pause apart from the pause of all. After
// playEffect() returns 1, then pauseEffect(1), pauseAllEffects() and resumeAllEffects(), held is
// still true and the answer is false until resumeEffect(1). An effect started during a pause of
// all stays unheard until resumeAllEffects(). An unknown id gives false.
bool RecordingAudio::effectHeard(unsigned id) const {
    bool playing = false, held = false, allHeld = false;
    for (const SoundEvent& e : m_events) {
        if (e.what == "effect" && e.id == id)
            playing = true, held = false;
        else if ((e.what == "stopEffect" && e.id == id) || e.what == "stopAllEffects")
            playing = false;
        else if (e.what == "pauseEffect" && e.id == id)
            held = true;
        else if (e.what == "resumeEffect" && e.id == id)
            held = false;
        else if (e.what == "pauseAllEffects")
            allHeld = true;
        else if (e.what == "resumeAllEffects")
            allHeld = false;
    }
    return playing && !held && !allHeld;
}

} // namespace eng
