#pragma once
// The desktop host: sets up the log, seed, resources, record, window (or an
// offscreen surface) and host services, makes the start call like a phone
// host, shows the first frame, opens the sound, then runs one frame after
// another until the game ends, the window closes or the script is over.
//
//   desktop::DesktopProgram program(options, std::move(script));
//   return program.run();
//
// With --script - the commands come from standard input as they arrive and
// are answered on standard output (see ScriptPlayer); headless, no frame
// passes while the program waits for the next command.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/headless/RecordingAudio.h"
#include "backend/photo/LibraryPhotoDecoder.h"
#include "host/desktop/DesktopOptions.h"
#include "host/desktop/LineReader.h"
#include "host/desktop/ScriptPlayer.h"
#include "host/desktop/ScriptTarget.h"

union SDL_Event;
struct SDL_Window;

namespace eng {
class HostServices;
class AttemptLog;
class KeyValueStore;
class Renderer;
} // namespace eng

namespace sdl {
class SdlAudioDevice;
class SdlRenderDevice;
} // namespace sdl

namespace desktop {

class DesktopProgram : private ScriptTarget {
  public:
    // script: the commands to play (--script FILE), or nothing: a player,
    // or with --script - the commands of standard input.
    DesktopProgram(DesktopOptions options, std::optional<Script> script);
    ~DesktopProgram() override;
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;

    // The exit status: 0 when the game or the script ended normally.
    int run();

    // Where the player's record lives; the social profile is kept beside it.
    const std::string& dataDir() const { return m_dataDir; }

  private:
    // 0, or the exit status when the program cannot start.
    int setUp();
    bool openWindow();
    void tearDown();
    void frameLoop();
    // After the first frame is on screen: the sound device (slow to find).
    void openAudio();
    // Streaming: takes the lines that have come; with wait, blocks for one.
    void takeInput(bool wait);
    void handleEvent(const SDL_Event& e);
    void handleWindowEvent(const SDL_Event& e);
    // Pointer position (window coordinates) → design units.
    eng::Vec2 windowToDesign(float x, float y) const;
    // Normalised finger position → design units.
    eng::Vec2 fingerToDesign(float x, float y) const;
    void setBackground(bool background);
    void remakeStartCall();
    void toggleFullScreen();

    // ScriptTarget
    void touchDown(int finger, eng::Vec2 p) override;
    void touchMove(int finger, eng::Vec2 p) override;
    void touchUp(int finger, eng::Vec2 p) override;
    bool screenshot(const std::string& file) override;
    void background() override;
    void foreground() override;
    void back() override;
    void quit() override;
    std::vector<std::string> takeLog() override;
    eng::Size windowSize() const override;

    DesktopOptions m_options;
    std::optional<ScriptPlayer> m_script;
    std::unique_ptr<LineReader> m_input;
    int m_inputLine = 0;
    // What the log said since the last "log" command (streaming only).
    std::deque<std::string> m_logLines;
    std::string m_dataDir;

    std::unique_ptr<eng::KeyValueStore> m_store;
    std::unique_ptr<eng::AttemptLog> m_attempts;
    std::unique_ptr<eng::HostServices> m_services;
    backend::LibraryPhotoDecoder m_photos;
    SDL_Window* m_window = nullptr;
    bool m_sdlVideo = false;
    std::unique_ptr<sdl::SdlRenderDevice> m_device;
    std::unique_ptr<eng::Renderer> m_renderer;
    std::unique_ptr<sdl::SdlAudioDevice> m_audio;
    // Without a sound device (headless, or none to open): plays nothing, but
    // remembers and logs every sound as the real one does under --verbose.
    std::unique_ptr<eng::RecordingAudio> m_silentAudio;
    bool m_audioOpened = false;

    bool m_quit = false;
    bool m_inBackground = false;
    bool m_minimized = false;
    bool m_focusLost = false;
    bool m_mouseDown = false;
    // SDL finger → engine touch id (0 is the mouse).
    std::map<int64_t, int> m_fingers;
};

} // namespace desktop
