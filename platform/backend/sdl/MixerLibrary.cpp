// SDL_mixer is loaded when the sound is opened, not when the program starts:
// it brings some forty libraries with it (decoders, sound servers), which
// would otherwise be loaded and linked before the first frame, and which a
// headless run never needs. These are the mixer functions the audio device
// calls; each finds its real one on first use. Without the library they
// fail as the mixer does when it has no output.
#include <SDL_mixer.h>
#include <dlfcn.h>

namespace {

void* library() {
    static void* handle = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <class F> F real(const char* name) {
    void* handle = library();
    return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
}

} // namespace

// Defines a mixer function that hands its call to the library's own.
#define MIXER_CALL(result, name, params, args, failed)                                                       \
    extern "C" result SDLCALL name params {                                                                  \
        static const auto call = real<result(SDLCALL*) params>(#name);                                       \
        if (!call)                                                                                           \
            return failed;                                                                                   \
        return call args;                                                                                    \
    }

MIXER_CALL(int, Mix_Init, (int flags), (flags), 0)
MIXER_CALL(void, Mix_Quit, (void), (), void())
MIXER_CALL(int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
           (frequency, format, channels, chunksize), (SDL_SetError("no SDL_mixer library"), -1))
MIXER_CALL(void, Mix_CloseAudio, (void), (), void())
MIXER_CALL(int, Mix_AllocateChannels, (int numchans), (numchans), 0)
MIXER_CALL(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)
MIXER_CALL(Mix_Music*, Mix_LoadMUS, (const char* file), (file), nullptr)
MIXER_CALL(void, Mix_FreeMusic, (Mix_Music * music), (music), void())
MIXER_CALL(int, Mix_VolumeMusic, (int volume), (volume), 0)
MIXER_CALL(int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)
MIXER_CALL(int, Mix_HaltMusic, (void), (), 0)
MIXER_CALL(void, Mix_PauseMusic, (void), (), void())
MIXER_CALL(void, Mix_ResumeMusic, (void), (), void())
MIXER_CALL(int, Mix_PlayingMusic, (void), (), 0)
MIXER_CALL(int, Mix_PausedMusic, (void), (), 0)
MIXER_CALL(Mix_Chunk*, Mix_LoadWAV, (const char* file), (file), nullptr)
MIXER_CALL(void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk), void())
MIXER_CALL(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1)
MIXER_CALL(int, Mix_HaltChannel, (int channel), (channel), 0)
MIXER_CALL(void, Mix_Pause, (int channel), (channel), void())
MIXER_CALL(void, Mix_Resume, (int channel), (channel), void())
MIXER_CALL(int, Mix_Playing, (int channel), (channel), 0)
MIXER_CALL(int, Mix_Paused, (int channel), (channel), 0)
MIXER_CALL(Mix_Chunk*, Mix_GetChunk, (int channel), (channel), nullptr)
