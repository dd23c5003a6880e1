/*
 * Forwards the engine's music and effect calls to the page's JavaScript audio object, through one
 * small bridge function per operation. Play and preload calls name a file, which pathOf() turns
 * into a path once and remembers; calls on a single running effect use the number that
 * playEffect() handed out. Both volumes are also kept on this side, so reading them back does not
 * involve the page. Destroying the device closes the page's audio.
 */
#include "backend/web/WebAudioDevice.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/Log.h"
#include "engine/resources/ResourcePath.h"

// The JavaScript half: Module.zintaraAudio (WebAudio.js).
EM_JS(void, za_preload, (const char* path), { Module.zintaraAudio.preload(UTF8ToString(path)); });
EM_JS(void, za_play_music, (const char* path, int loop),
      { Module.zintaraAudio.playMusic(UTF8ToString(path), loop != 0); });
EM_JS(void, za_stop_music, (), { Module.zintaraAudio.stopMusic(); });
EM_JS(void, za_pause_music, (), { Module.zintaraAudio.pauseMusic(); });
EM_JS(void, za_resume_music, (), { Module.zintaraAudio.resumeMusic(); });
EM_JS(int, za_music_playing, (), { return Module.zintaraAudio.musicPlaying() ? 1 : 0; });
EM_JS(void, za_music_volume, (float volume), { Module.zintaraAudio.setMusicVolume(volume); });
EM_JS(void, za_play_effect, (unsigned id, const char* path, int loop),
      { Module.zintaraAudio.playEffect(id, UTF8ToString(path), loop != 0); });
EM_JS(void, za_stop_effect, (unsigned id), { Module.zintaraAudio.stopEffect(id); });
EM_JS(void, za_pause_effect, (unsigned id), { Module.zintaraAudio.pauseEffect(id); });
EM_JS(void, za_resume_effect, (unsigned id), { Module.zintaraAudio.resumeEffect(id); });
EM_JS(void, za_pause_all_effects, (), { Module.zintaraAudio.pauseAllEffects(); });
EM_JS(void, za_resume_all_effects, (), { Module.zintaraAudio.resumeAllEffects(); });
EM_JS(void, za_stop_all_effects, (), { Module.zintaraAudio.stopAllEffects(); });
EM_JS(void, za_unload, (const char* path), { Module.zintaraAudio.unload(UTF8ToString(path)); });
EM_JS(void, za_effects_volume, (float volume), { Module.zintaraAudio.setEffectsVolume(volume); });
EM_JS(void, za_close, (), { Module.zintaraAudio.close(); });

namespace web {

std::unique_ptr<WebAudioDevice> WebAudioDevice::open() {
    return open(eng::ResourcePath::shared());
}

std::unique_ptr<WebAudioDevice> WebAudioDevice::open(eng::ResourcePath& resources) {
    return std::unique_ptr<WebAudioDevice>(new WebAudioDevice(resources));
}

WebAudioDevice::~WebAudioDevice() {
    za_close();
}

// A missing file is remembered as an empty path, so it is not searched for again until
// unloadEffect() drops the entry. The returned reference survives later insertions, because map
// entries do not move; erasing the same file's entry ends it.
const std::string& WebAudioDevice::pathOf(const std::string& file) {
    auto it = m_paths.find(file);
    if (it == m_paths.end())
        it = m_paths.emplace(file, m_resources.locate(file, "sound").value_or("")).first;
    return it->second;
}

// --- music ------------------------------------------------------------------

void WebAudioDevice::preloadMusic(const std::string& file) {
    if (const std::string& path = pathOf(file); !path.empty())
        za_preload(path.c_str());
}

void WebAudioDevice::playMusic(const std::string& file, bool loop) {
    eng::logVerbose("Music: %s%s", file.c_str(), loop ? " (looping)" : "");
    const std::string& path = pathOf(file);
    // A missing track still replaces the current one: the old music stops instead of playing on
    // under the wrong scene.
    if (path.empty()) {
        za_stop_music();
        return;
    }
    za_play_music(path.c_str(), loop ? 1 : 0);
}

void WebAudioDevice::stopMusic() {
    za_stop_music();
}
void WebAudioDevice::pauseMusic() {
    za_pause_music();
}
void WebAudioDevice::resumeMusic() {
    za_resume_music();
}
bool WebAudioDevice::isMusicPlaying() const {
    return za_music_playing() != 0;
}

void WebAudioDevice::setMusicVolume(float volume) {
    // The clamped value is both stored and sent: a request for 1.5 sets 1.0, and one for -0.2 sets
    // 0.
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    za_music_volume(m_musicVolume);
}

// --- effects ----------------------------------------------------------------

void WebAudioDevice::preloadEffect(const std::string& file) {
    // Music and effects share the path cache and the page's preload function, so the work is the
    // same for both.
    preloadMusic(file);
}

unsigned WebAudioDevice::playEffect(const std::string& file, bool loop) {
    eng::logVerbose("Sound: %s%s", file.c_str(), loop ? " (looping)" : "");
    const std::string& path = pathOf(file);
    // 0 tells the caller that nothing was started; the ids below skip that value.
    if (path.empty())
        return 0;
    // After 4294967295 is handed out the unsigned counter wraps to 0 and is put back to 1, so 0
    // stays free to mean "no effect".
    unsigned id = m_nextId++;
    if (m_nextId == 0)
        m_nextId = 1;
    za_play_effect(id, path.c_str(), loop ? 1 : 0);
    return id;
}

void WebAudioDevice::stopEffect(unsigned id) {
    za_stop_effect(id);
}
void WebAudioDevice::pauseEffect(unsigned id) {
    za_pause_effect(id);
}
void WebAudioDevice::resumeEffect(unsigned id) {
    za_resume_effect(id);
}
void WebAudioDevice::pauseAllEffects() {
    za_pause_all_effects();
}
void WebAudioDevice::resumeAllEffects() {
    za_resume_all_effects();
}
void WebAudioDevice::stopAllEffects() {
    za_stop_all_effects();
}

// A name that was never looked up has nothing to unload. The page is told before the entry is
// erased, since the path string lives in that entry. Erasing also forgets a remembered miss, so
// the next use searches for the file again.
void WebAudioDevice::unloadEffect(const std::string& file) {
    auto it = m_paths.find(file);
    if (it == m_paths.end())
        return;
    if (!it->second.empty())
        za_unload(it->second.c_str());
    m_paths.erase(it);
}

void WebAudioDevice::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    za_effects_volume(m_effectsVolume);
}

} // namespace web
