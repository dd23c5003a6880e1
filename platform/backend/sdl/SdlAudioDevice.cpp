/*
 * Plays music and sound effects through SDL_mixer. Files are found through the resource path,
 * loaded on first use and cached by name, and the device owns them until they are unloaded or it
 * is destroyed. Each started effect gets an id made of its mixer channel and that channel's
 * generation, and the calls that take an id first turn it back into a channel, so an id whose
 * channel has gone to another sound does nothing. The generation list also serves as the count of
 * channels.
 */
#include "backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <mpg123.h>

#include "engine/Log.h"
#include "engine/resources/ResourcePath.h"

namespace sdl {

namespace {
constexpr int kFirstChannels = 32;
constexpr int kMaxChannels = 256; // a channel fits in the id's low byte
constexpr unsigned kChannelBits = 8;

// The added half rounds to the nearest step: with a maximum of 128, a volume of 0.7 gives 89.6 +
// 0.5, cut to 90.
int mixerVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

// SDL_mixer decodes MP3 with libmpg123, which prints a line to the terminal
// for every damaged frame and never names the file. So every MP3 is walked
// frame by frame first, quietly and without skipping ahead over damage;
// a damaged one is refused with one log line instead. Returns the fault, or "".
std::string mp3Fault(const char* path) {
    static const bool ready = mpg123_init() == MPG123_OK;
    // If libmpg123 cannot start, the file counts as faultless and the mixer gets to try it.
    if (!ready)
        return {};
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    if (!mh)
        return {};
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_RESYNC, 0);
    std::string fault;
    if (mpg123_open(mh, path) != MPG123_OK) {
        fault = mpg123_strerror(mh);
    } else {
        int rc = MPG123_OK;
        long frames = 0;
        // A change of format is reported in place of OK, as at the first frame, and is no fault.
        // Only MPG123_DONE means that the end was reached properly.
        while ((rc = mpg123_framebyframe_next(mh)) == MPG123_OK || rc == MPG123_NEW_FORMAT)
            ++frames;
        if (rc != MPG123_DONE)
            fault = eng::format("damaged MP3 after %ld frames (%s)", frames, mpg123_strerror(mh));
        else if (frames == 0)
            fault = "no MP3 frames";
        mpg123_close(mh);
    }
    mpg123_delete(mh);
    return fault;
}

bool isMp3(const std::string& file) {
    // Case does not matter, and a name that is nothing but ".mp3" does not count.
    return file.size() > 4 && strcasecmp(file.c_str() + file.size() - 4, ".mp3") == 0;
}

// Music and effects alike are loaded once per name; a missing or unreadable
// file is remembered as null, so it is reported only the first time.
template <class Sound, class Load>
Sound* loadOnce(std::map<std::string, Sound*>& cache, eng::ResourcePath& res, const std::string& file,
                Load load) {
    // A hit may be null, which means that an earlier try failed; the file is not searched for
    // again.
    auto it = cache.find(file);
    if (it != cache.end())
        return it->second;
    Sound* sound = nullptr;
    if (auto path = res.locate(file, "sound")) {
        if (std::string fault = isMp3(file) ? mp3Fault(path->c_str()) : std::string(); !fault.empty()) {
            res.reportUnreadable(file, "sound", fault);
            cache.emplace(file, nullptr);
            return nullptr;
        }
        sound = load(path->c_str());
        if (!sound) {
            eng::logVerbose("SDL_mixer on \"%s\": %s", file.c_str(), Mix_GetError());
            res.reportUnreadable(file, "sound");
        }
    }
    cache.emplace(file, sound);
    return sound;
}
} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
    return open(eng::ResourcePath::shared());
}

// Each failing step undoes the ones before it. A missing MP3 decoder is only logged, since other
// formats can still play.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(eng::ResourcePath& resources) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::log("No audio: %s", SDL_GetError());
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        eng::log("No MP3 decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        eng::log("No audio output: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> dev(new SdlAudioDevice(resources));
    dev->allocateChannels(kFirstChannels);
    return dev;
}

// Playback stops before the sounds are freed, and they are freed while the mixer is still open.
SdlAudioDevice::~SdlAudioDevice() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [file, c] : m_chunks)
        if (c)
            Mix_FreeChunk(c);
    for (auto& [file, m] : m_music)
        if (m)
            Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Existing channels keep their generation and held flag, so ids already given out stay valid.
// Channel -1 means all of them, which gives the new ones the current volume too.
void SdlAudioDevice::allocateChannels(int count) {
    Mix_AllocateChannels(count);
    m_generation.resize(static_cast<size_t>(count), 0);
    m_heldByGame.resize(static_cast<size_t>(count), false);
    Mix_Volume(-1, mixerVolume(m_effectsVolume));
}

// --- music ------------------------------------------------------------------

Mix_Music* SdlAudioDevice::music(const std::string& file) {
    return loadOnce(m_music, m_resources, file, [](const char* path) { return Mix_LoadMUS(path); });
}

void SdlAudioDevice::preloadMusic(const std::string& file) {
    music(file);
}

void SdlAudioDevice::playMusic(const std::string& file, bool loop) {
    eng::logVerbose("Music: %s%s", file.c_str(), loop ? " (looping)" : "");
    Mix_Music* m = music(file);
    // Music that is already playing goes on when the new file cannot be loaded.
    if (!m)
        return;
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    if (Mix_PlayMusic(m, loop ? -1 : 0) != 0)
        eng::log("Cannot play \"%s\": %s", file.c_str(), Mix_GetError());
}

void SdlAudioDevice::stopMusic() {
    Mix_HaltMusic();
}
void SdlAudioDevice::pauseMusic() {
    Mix_PauseMusic();
}
void SdlAudioDevice::resumeMusic() {
    Mix_ResumeMusic();
}
// Paused music is not playing, as the headless recorder answers too.
bool SdlAudioDevice::isMusicPlaying() const {
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioDevice::setMusicVolume(float volume) {
    // Remembered so that playMusic() can apply it again before each start.
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

// --- effects ----------------------------------------------------------------

Mix_Chunk* SdlAudioDevice::chunk(const std::string& file) {
    return loadOnce(m_chunks, m_resources, file, [](const char* path) { return Mix_LoadWAV(path); });
}

void SdlAudioDevice::preloadEffect(const std::string& file) {
    chunk(file);
}

unsigned SdlAudioDevice::playEffect(const std::string& file, bool loop) {
    eng::logVerbose("Sound: %s%s", file.c_str(), loop ? " (looping)" : "");
    Mix_Chunk* c = chunk(file);
    if (!c)
        return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    // No channel was free, so their number doubles, 32 to 64 to 128 to 256, and the sound gets one
    // more try.
    if (ch < 0 && static_cast<int>(m_generation.size()) < kMaxChannels) {
        allocateChannels(std::min(kMaxChannels, static_cast<int>(m_generation.size()) * 2));
        ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (ch < 0 || ch >= static_cast<int>(m_generation.size())) {
        eng::log("No free channel for \"%s\"", file.c_str());
        return 0;
    }
    // Raising the generation makes ids from earlier sounds on this channel stale. The third sound
    // on channel 5 gets (3 << 8) | 5 = 773. The first generation is 1, so even channel 0 starts
    // with id 256 and not 0, which stands for no sound.
    unsigned gen = ++m_generation[static_cast<size_t>(ch)];
    m_heldByGame[static_cast<size_t>(ch)] = false;
    return (gen << kChannelBits) | static_cast<unsigned>(ch);
}

// Undoes the packing: 773 gives channel 5 and generation 3, and -1 results if the channel has
// moved on since. A sound that has ended keeps a valid id until its channel is reused, so
// isEffectPlaying() asks the mixer as well.
int SdlAudioDevice::channelOf(unsigned id) const {
    size_t ch = id & ((1u << kChannelBits) - 1);
    unsigned gen = id >> kChannelBits;
    if (gen == 0 || ch >= m_generation.size() || m_generation[ch] != gen)
        return -1;
    return static_cast<int>(ch);
}

bool SdlAudioDevice::isEffectPlaying(unsigned id) const {
    int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlAudioDevice::stopEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch >= 0)
        Mix_HaltChannel(ch);
}

void SdlAudioDevice::pauseEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch < 0)
        return;
    Mix_Pause(ch);
    // Marks the pause as meant for this one effect, so that resumeAllEffects() leaves it paused.
    m_heldByGame[static_cast<size_t>(ch)] = true;
}

void SdlAudioDevice::resumeEffect(unsigned id) {
    int ch = channelOf(id);
    if (ch < 0)
        return;
    m_heldByGame[static_cast<size_t>(ch)] = false;
    Mix_Resume(ch);
}

bool SdlAudioDevice::isEffectPaused(unsigned id) const {
    int ch = channelOf(id);
    return ch >= 0 && Mix_Paused(ch) != 0;
}

void SdlAudioDevice::pauseAllEffects() {
    // The held flags stay untouched, so they still tell which effects were paused one by one.
    Mix_Pause(-1);
}
void SdlAudioDevice::resumeAllEffects() {
    for (size_t ch = 0; ch < m_heldByGame.size(); ++ch)
        if (!m_heldByGame[ch])
            Mix_Resume(static_cast<int>(ch));
}
void SdlAudioDevice::stopAllEffects() {
    Mix_HaltChannel(-1);
}

// Forgets the file, so the next use loads it afresh. This also drops a remembered failure, after
// which a missing file is looked for again.
void SdlAudioDevice::unloadEffect(const std::string& file) {
    auto it = m_chunks.find(file);
    if (it == m_chunks.end())
        return;
    if (Mix_Chunk* c = it->second) {
        // Channels still playing this chunk are halted before its samples are freed. The mixer
        // goes on naming the last chunk of a channel that has finished, hence the check that it is
        // playing.
        for (int ch = 0; ch < static_cast<int>(m_generation.size()); ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == c)
                Mix_HaltChannel(ch);
        Mix_FreeChunk(c);
    }
    m_chunks.erase(it);
}

void SdlAudioDevice::setEffectsVolume(float volume) {
    // Kept for allocateChannels(), which applies it when channels are added.
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(-1, mixerVolume(m_effectsVolume));
}

} // namespace sdl
