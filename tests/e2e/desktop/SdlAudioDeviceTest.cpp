/*
 * Plays effects and music through the SDL audio device with no sound card needed, and checks which
 * ids stay live, which pauses hold and what gets logged. The fixture writes two short WAV files
 * into a scratch folder, makes that folder the resource root and collects log lines in a vector,
 * so a test can judge both the device's answers and its messages. The last test adds a damaged MP3
 * and watches stderr as well.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "engine/Log.h"
#include "engine/resources/ResourcePath.h"

namespace {

// One second of a quiet 16-bit mono tone.
void writeWav(const std::string& path) {
    const uint32_t rate = 22050, samples = rate;
    std::vector<int16_t> pcm(samples);
    // The sign flips every 25 samples, so one wave takes 50 samples: 22050 / 50 = 441 Hz.
    for (uint32_t i = 0; i < samples; ++i)
        pcm[i] = static_cast<int16_t>((i / 25) % 2 ? 800 : -800);
    // WAV fields are little-endian and these helpers copy the machine's own bytes, so they rely on
    // a little-endian host.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    // Counts the bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for the data
    // header make 36, plus 44100 of samples.
    u32(o, 36 + samples * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, samples * 2);
    o.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(samples * 2));
}

class SdlAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("iphonehd"));
        writeWav(dir.file("iphonehd/a.wav"));
        writeWav(dir.file("iphonehd/b.wav"));
        resources.setRoot(dir.file(""));
        // Set before the device opens, so a line logged while opening would count too; the tests
        // that check log.size() rely on there being none.
        eng::Log::setSink([this](const std::string& line) { log.push_back(line); });
        // Machines without a sound card still get an output this way.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = sdl::SdlAudioDevice::open(resources);
        ASSERT_TRUE(audio);
    }
    void TearDown() override {
        // The device goes first, while the sink can still take a line from it. The sink must then
        // be cleared, because its lambda holds a pointer to this fixture.
        audio.reset();
        eng::Log::setSink({});
    }

    desktoptest::ScratchDir dir;
    eng::ResourcePath resources;
    std::vector<std::string> log;
    std::unique_ptr<sdl::SdlAudioDevice> audio;
};

TEST_F(SdlAudio, StaleIdNeverStopsTheSoundNowOnItsChannel) {
    unsigned a = audio->playEffect("a.wav", true);
    ASSERT_NE(a, 0u);
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    unsigned b = audio->playEffect("b.wav", true); // takes the channel a had
    ASSERT_NE(b, 0u);
    EXPECT_NE(b, a);
    // The id is stale now, and b must keep playing through both calls although it sits where a
    // used to.
    audio->stopEffect(a);
    audio->pauseEffect(a);
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopEffect(b);
    EXPECT_FALSE(audio->isEffectPlaying(b));
}

// The background pause and the game's own pause of one effect are kept apart:
// back from the background, a loop the level holds under its pause panel
// stays silent, the rest plays on.
TEST_F(SdlAudio, ResumingAllLeavesAnEffectTheGamePausedPaused) {
    unsigned held = audio->playEffect("a.wav", true);
    unsigned other = audio->playEffect("b.wav", true);
    ASSERT_NE(held, 0u);
    ASSERT_NE(other, 0u);
    audio->pauseEffect(held);
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPaused(other));
    audio->resumeAllEffects();
    EXPECT_TRUE(audio->isEffectPaused(held));
    EXPECT_FALSE(audio->isEffectPaused(other));
    audio->resumeEffect(held);
    EXPECT_FALSE(audio->isEffectPaused(held));
    // A new play on a held channel is not held.
    audio->pauseEffect(other);
    audio->stopEffect(other);
    // The game paused the effect that was here before and never resumed it. If that mark outlived
    // the stop, the resume below would skip the new sound.
    unsigned again = audio->playEffect("b.wav", true);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->isEffectPaused(again));
}

TEST_F(SdlAudio, UnloadingStopsThatFileOnly) {
    unsigned a = audio->playEffect("a.wav", true);
    unsigned b = audio->playEffect("b.wav", true);
    audio->unloadEffect("a.wav");
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    EXPECT_NE(audio->playEffect("a.wav", false), 0u); // loads again
}

TEST_F(SdlAudio, MissingFileIsOneLogLineAndSilence) {
    EXPECT_EQ(audio->playEffect("gone.mp3", false), 0u);
    EXPECT_EQ(audio->playEffect("gone.mp3", false), 0u);
    audio->playMusic("gone-too.mp3", true);
    EXPECT_FALSE(audio->isMusicPlaying());
    // Three requests but two lines: the second try at gone.mp3 is silent, the music file gets its
    // own.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("\"gone.mp3\""), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("\"gone-too.mp3\""), std::string::npos) << log[1];
}

TEST_F(SdlAudio, MusicPausesAndResumes) {
    audio->playMusic("a.wav", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->setMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1.0f);
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
}

} // namespace

namespace {

// A file that cannot be opened reads as an empty string, which the size check in the test below
// turns into a failure.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A garbled music file made the decoder print some 1,800 lines of its own,
// never naming the file; now it is one log line, and nothing on the terminal.
TEST_F(SdlAudio, AGarbledMp3IsOneLogLineNamingItAndNothingOnTheTerminal) {
    std::string mp3 = readAll(std::string(ZINTARA_RESOURCE_ROOT) + "/iphonehd/menu_loop.mp3");
    ASSERT_GT(mp3.size(), 100000u);
    // Only the second quarter is touched, every 97th byte, so the file still starts as a sound
    // MP3. Each touched byte really changes: x * 31 + 7 differs from x by 30x + 7, which is odd
    // and so never 0 modulo 256.
    for (size_t i = mp3.size() / 4; i < mp3.size() / 2; i += 97)
        mp3[i] = static_cast<char>(mp3[i] * 31 + 7);
    std::ofstream(dir.file("iphonehd/garbled.mp3"), std::ios::binary) << mp3;
    std::ofstream(dir.file("iphonehd/good.mp3"), std::ios::binary)
        << readAll(std::string(ZINTARA_RESOURCE_ROOT) + "/iphonehd/321go.mp3");

    testing::internal::CaptureStderr();
    audio->preloadMusic("garbled.mp3");
    audio->playMusic("garbled.mp3", true);
    audio->playEffect("garbled.mp3", false);
    audio->playMusic("good.mp3", false);
    // Gives the audio thread time to play, so that anything printed while decoding falls inside
    // the capture.
    SDL_Delay(200);
    audio->stopMusic();
    const std::string terminal = testing::internal::GetCapturedStderr();

    EXPECT_EQ(terminal, "");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("\"garbled.mp3\" (sound: damaged MP3 after"), std::string::npos) << log[0];
}

} // namespace
