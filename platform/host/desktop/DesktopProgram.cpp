#include "host/desktop/DesktopProgram.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if ZINTARA_X11 && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <vector>

#include "backend/net/FriendsServiceLink.h"
#include "backend/sdl/SdlAudioDevice.h"
#include "backend/sdl/SdlHostServices.h"
#include "backend/sdl/SdlRenderDevice.h"
#include "engine/Audio.h"
#include "engine/Host.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/Texture.h"
#include "engine/resources/Image.h"
#include "engine/resources/ResourcePath.h"
#include "engine/store/SqliteAttemptLog.h"
#include "engine/store/SqliteStore.h"
#include "host/HostConfig.h"
#include "host/HostEntry.h"
#include "host/desktop/Allocator.h"
#include "host/desktop/HeadlessHostServices.h"
#include "host/desktop/Lifecycle.h"

namespace desktop {

namespace {

constexpr double kMaxFrameTime = 0.1;
// Where the settings are and what the two keys do, for a player who has not found them.
constexpr const char* kWindowTitle =
    "Zintara \u2014 settings: the gear on the main menu \u00b7 Esc: back \u00b7 "
    "F11: full screen";
constexpr int kMouseTouch = 0;
// How long a window manager has to resize the window before its real size is checked.
constexpr uint64_t kSizeSettleMs = 700;

// SDL's base path ends in a separator, so the folder name is simply appended; without a base path
// the result is relative to the working directory.
std::string resourcesBesideProgram() {
    std::string dir;
    if (char* base = SDL_GetBasePath()) {
        dir = base;
        SDL_free(base);
    }
    return dir + "Resources";
}

// The window's size as the window system has it (X11), where SDL's own idea
// can differ: full screen asked for without a window manager to grant it.
std::optional<std::pair<int, int>> realWindowSize(SDL_Window* window) {
#if ZINTARA_X11 && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return std::nullopt;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes))
        return std::nullopt;
    return std::pair(attributes.width, attributes.height);
#else
    (void)window;
    return std::nullopt;
#endif
}

// The game's files are there: the launch image, the first thing it shows.
bool holdsTheGame(const std::string& root) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(root) / "iphonehd" / "DefaultImage.png",
                                            ec);
}

// A window needs a display; without one (over SSH, say) SDL would pick a
// driver that shows nothing. A driver asked for by name is the asker's call.
bool displayFound() {
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

} // namespace

DesktopProgram::DesktopProgram(DesktopOptions options, std::optional<Script> script)
    : m_options(std::move(options)) {
    if (script) {
        m_script.emplace(std::move(script->commands));
    } else if (m_options.script == "-") {
        m_script.emplace(std::cout);
        m_input = std::make_unique<LineReader>(std::cin, ScriptParser::kMaxLineBytes);
    }
}

// Normally run has torn down already; tearDown clears what it releases, so a second call does no
// harm.
DesktopProgram::~DesktopProgram() {
    tearDown();
}

int DesktopProgram::run() {
    if (int status = setUp(); status != 0) {
        tearDown();
        return status;
    }
    host::libraryLoad(nullptr);
    // The host environment is the services object: it is what a host call
    // such as opening a link reaches.
    host::start(m_services.get(), m_options.width, m_options.height);
    frameLoop();
    tearDown();
    return 0;
}

int DesktopProgram::setUp() {
    returnLargeBuffersToTheSystem();
    if (!m_options.logFile.empty() && !eng::Log::toFile(m_options.logFile)) {
        std::cerr << "zintara: cannot open the log file " << m_options.logFile << "\n";
        return DesktopOptions::kUsageError;
    }
    eng::Log::setVerbose(m_options.verbose);
    if (m_options.seed)
        eng::Random::fixSeed(*m_options.seed);
    const std::string resources =
        m_options.resources.empty() ? resourcesBesideProgram() : m_options.resources;
    if (!holdsTheGame(resources)) {
        std::cerr << "zintara: no game resources in " << resources
                  << " (it must hold iphonehd/DefaultImage.png; see --resources)\n";
        return DesktopOptions::kUsageError;
    }
    eng::ResourcePath::shared().setRoot(resources);
    if (!m_options.headless && !displayFound()) {
        std::cerr
            << "zintara: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); --headless runs "
               "without one\n";
        return DesktopOptions::kUsageError;
    }

    // The offline social profile is kept beside the record.
    m_dataDir = m_options.dataDir.empty() ? eng::SqliteStore::defaultDataDir() : m_options.dataDir;
    {
        auto store = eng::SqliteStore::open(m_dataDir);
        // Finished attempts go into a table of the same file, written with the values.
        m_attempts = eng::SqliteAttemptLog::open(*store);
        m_store = std::move(store);
    }
    eng::KeyValueStore::setShared(m_store.get());
    eng::AttemptLog::setShared(m_attempts.get());
    host::setDataDir(m_dataDir);
    eng::PhotoDecoder::setShared(&m_photos);
    {
        std::string friends = m_options.friendsServer.empty()
                                  ? eng::KeyValueStore::shared().getString("friendsServer", "")
                                  : m_options.friendsServer;
        if (!friends.empty() && (m_social = backend::connectFriendsService(m_dataDir, friends)))
            social::SocialService::setShared(m_social.get());
    }

    if (m_options.headless) {
        m_device = sdl::SdlRenderDevice::createOffscreen(m_options.width, m_options.height);
        if (!m_device)
            return 1;
        m_services = std::make_unique<HeadlessHostServices>();
    } else {
        if (!openWindow())
            return 1;
        // A script must never wait on a dialog or open a browser.
        if (m_script)
            m_services = std::make_unique<HeadlessHostServices>();
        else
            m_services = std::make_unique<sdl::SdlHostServices>(m_window);
    }
    // Until the sound device is open (after the first frame), or for good
    // without one: plays nothing, but remembers and logs every sound as the
    // real one does under --verbose.
    m_silentAudio = std::make_unique<eng::RecordingAudio>();
    eng::Audio::setDevice(m_silentAudio.get());
    if (m_input) {
        eng::Log::setTap([this](const std::string& line) {
            // A driver that never asks must not make the program grow without end.
            constexpr size_t kKept = 10000;
            m_logLines.push_back(line);
            if (m_logLines.size() > kKept)
                m_logLines.pop_front();
        });
    }
    m_renderer = std::make_unique<eng::Renderer>(*m_device);
    // Headless, frames are drawn only for screenshots.
    if (!m_options.headless) {
        eng::SceneManager::instance().setRenderer(m_renderer.get());
        // The launch image is not seen on the first frame: it goes to the
        // device when first drawn, after that frame, like what follows it.
        eng::Texture::setUploadDevice(nullptr);
    }
    eng::Host::setServices(m_services.get());
    return 0;
}

bool DesktopProgram::openWindow() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        eng::log("Cannot start the video system: %s", SDL_GetError());
        return false;
    }
    m_sdlVideo = true;
    m_window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_options.width,
                                m_options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) {
        eng::log("Cannot open the window: %s", SDL_GetError());
        return false;
    }
    m_device = sdl::SdlRenderDevice::createForWindow(m_window);
    return m_device != nullptr;
}

void DesktopProgram::tearDown() {
    auto& scenes = eng::SceneManager::instance();
    eng::Log::setTap(nullptr);
    // Scenes leave the stage while the sound, record and host are still there.
    if (m_device && !scenes.hasEnded())
        scenes.end();
    scenes.setRenderer(nullptr);
    if (m_social) {
        social::SocialService::setShared(nullptr);
        m_social.reset();
    }
    eng::Audio::setDevice(nullptr);
    m_audio.reset();
    m_silentAudio.reset();
    m_renderer.reset();
    m_device.reset();
    eng::Host::setServices(nullptr);
    m_services.reset();
    eng::PhotoDecoder::setShared(nullptr);
    if (m_store) {
        eng::KeyValueStore::setShared(nullptr);
        m_store.reset();
    }
    if (m_attempts) {
        eng::AttemptLog::setShared(nullptr);
        m_attempts.reset();
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_sdlVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_sdlVideo = false;
    }
}

void DesktopProgram::frameLoop() {
    auto& scenes = eng::SceneManager::instance();
    const double virtualFrame = 1.0 / ScriptPlayer::kFramesPerSecond;
    const bool fixedSteps = m_script || m_options.headless;
    const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t origin = SDL_GetPerformanceCounter();
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - origin) / ticks; };
    double lastStep = now();
    double deadline = lastStep;

    bool first = true;
    while (!m_quit && !scenes.hasEnded()) {
        if (m_window) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                handleEvent(e);
            if (m_quit)
                break;
            followRealWindowSize();
        }
        if (m_script) {
            // Headless, an idle driver is waited for: no time passes meanwhile.
            if (m_input)
                takeInput(!m_window && m_script->idle());
            m_script->beforeFrame(*this);
            if (m_quit || scenes.hasEnded() || m_script->finished())
                break;
            if (!m_window && m_script->idle())
                continue;
        }
        double t = now();
        double dt = fixedSteps ? virtualFrame : std::min(kMaxFrameTime, t - lastStep);
        lastStep = t;
        scenes.step(dt);
        if (m_script)
            m_script->afterFrame();
        if (first) {
            // The first frame is on screen; finding the sound device takes a while.
            first = false;
            if (m_window)
                eng::Texture::setUploadDevice(m_device.get());
            openAudio();
            lastStep = now();
            deadline = lastStep;
        }

        if (!m_window)
            continue; // headless: as fast as the machine allows
        // Vsync paces a player's frames; scripts and frames not shown keep to
        // the clock themselves.
        if (!m_script && m_device->hasVsync() && scenes.isAnimating()) {
            deadline = now();
            continue;
        }
        double period = m_script ? virtualFrame : scenes.frameInterval();
        deadline += period;
        double left = deadline - now();
        if (left > 0)
            SDL_Delay(static_cast<uint32_t>(left * 1000));
        else if (-left > period)
            deadline = now();
    }
}

void DesktopProgram::openAudio() {
    // Tried once at most: the flag is set before the attempt, so after a failure the silent device
    // simply stays in use.
    if (m_audioOpened || m_options.headless)
        return;
    m_audioOpened = true;
    m_audio = sdl::SdlAudioDevice::open();
    if (!m_audio)
        return;
    // What the game asked for before there was a sound device: the music
    // goes on from here, the effects are gone.
    const eng::RecordingAudio& asked = *m_silentAudio;
    m_audio->setMusicVolume(asked.musicVolume());
    m_audio->setEffectsVolume(asked.effectsVolume());
    if (!asked.currentMusic().empty()) {
        // Searched from the newest event back, so the loop flag is that of the last music asked
        // for; it stays true when no such event is found.
        bool loop = true;
        for (auto it = asked.events().rbegin(); it != asked.events().rend(); ++it)
            if (it->what == "music") {
                loop = it->loop;
                break;
            }
        m_audio->playMusic(asked.currentMusic(), loop);
        if (asked.musicPaused())
            m_audio->pauseMusic();
    }
    if (asked.effectsPaused())
        m_audio->pauseAllEffects();
    eng::Audio::setDevice(m_audio.get());
}

// Only the first read may block: once a line has come, wait is off and the rest of what is there
// is drained.
void DesktopProgram::takeInput(bool wait) {
    while (auto line = m_input->next(wait)) {
        wait = false;
        std::string error;
        // Each line is counted, with or without a command, so the parser gets its true number. An
        // error is appended like a command and keeps its place among them; a line that gives
        // neither is skipped.
        if (auto command = ScriptParser::parseCommand(*line, ++m_inputLine, error))
            m_script->append(std::move(*command));
        else if (!error.empty())
            m_script->appendError(error);
    }
    if (m_input->ended())
        m_script->endOfInput();
}

void DesktopProgram::handleEvent(const SDL_Event& e) {
    auto& scenes = eng::SceneManager::instance();
    // While a script plays, the player's hands are off the game.
    const bool input = !m_script;
    switch (e.type) {
    case SDL_QUIT:
        m_quit = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(e);
        break;
    case SDL_RENDER_DEVICE_RESET:
        m_device->forgetTextures();
        remakeStartCall();
        break;
    case SDL_RENDER_TARGETS_RESET:
        remakeStartCall();
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat)
            break;
        if (e.key.keysym.sym == SDLK_F11 ||
            (e.key.keysym.sym == SDLK_ESCAPE && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN)))
            toggleFullScreen(); // Esc leaves full screen before it is the back key
        else if (input && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
            back();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (!input || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            break;
        m_mouseDown = true;
        scenes.queueTouchBegan(
            kMouseTouch, windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (!input || e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown)
            break;
        scenes.queueTouchMoved(
            kMouseTouch, windowToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (!input || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            !m_mouseDown)
            break;
        m_mouseDown = false;
        scenes.queueTouchEnded(
            kMouseTouch, windowToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_FINGERDOWN: {
        if (!input)
            break;
        int id = kMouseTouch + 1;
        while (std::any_of(m_fingers.begin(), m_fingers.end(), [&](const auto& f) { return f.second == id; }))
            ++id;
        m_fingers[e.tfinger.fingerId] = id;
        scenes.queueTouchBegan(id, fingerToDesign(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERMOTION: {
        auto it = m_fingers.find(e.tfinger.fingerId);
        if (input && it != m_fingers.end())
            scenes.queueTouchMoved(it->second, fingerToDesign(e.tfinger.x, e.tfinger.y));
        break;
    }
    case SDL_FINGERUP: {
        auto it = m_fingers.find(e.tfinger.fingerId);
        if (!input || it == m_fingers.end())
            break;
        scenes.queueTouchEnded(it->second, fingerToDesign(e.tfinger.x, e.tfinger.y));
        m_fingers.erase(it);
        break;
    }
    default:
        break;
    }
}

void DesktopProgram::handleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        m_minimized = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        m_minimized = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        m_focusLost = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focusLost = false;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_checkSizeAt = SDL_GetTicks64() + kSizeSettleMs;
        return;
    default:
        return;
    }
    // A script says itself when the game goes to the background.
    if (!m_script)
        setBackground(m_minimized || m_focusLost);
}

// Scales window coordinates to output pixels, then to design points: in a window 800 wide with
// 1600 output pixels, x 100 becomes pixel 200. The floor of 1 keeps a window of no size from
// dividing by zero.
eng::Vec2 DesktopProgram::windowToDesign(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(m_window, &ww, &wh);
    float ow = static_cast<float>(m_device->width()), oh = static_cast<float>(m_device->height());
    // High-density screens have more output pixels than window coordinates.
    eng::Vec2 px(x * ow / static_cast<float>(std::max(ww, 1)), y * oh / static_cast<float>(std::max(wh, 1)));
    return eng::SceneManager::instance().pixelsToDesign(px, ow, oh);
}

// SDL gives finger positions as fractions of the window from 0 to 1, so the output size alone
// scales them: 0.25 of 1600 pixels is 400.
eng::Vec2 DesktopProgram::fingerToDesign(float x, float y) const {
    float ow = static_cast<float>(m_device->width()), oh = static_cast<float>(m_device->height());
    return eng::SceneManager::instance().pixelsToDesign(eng::Vec2(x * ow, y * oh), ow, oh);
}

void DesktopProgram::setBackground(bool background) {
    // Only a change is passed on, so minimising after the focus is lost does not send the game to
    // the background twice.
    if (background == m_inBackground)
        return;
    m_inBackground = background;
    if (background)
        enterBackground();
    else
        enterForeground();
}

// The game exists by now, so this call only stores the environment again; the size is not used.
void DesktopProgram::remakeStartCall() {
    host::start(m_services.get(), m_options.width, m_options.height);
}

void DesktopProgram::toggleFullScreen() {
    bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    m_checkSizeAt = SDL_GetTicks64() + kSizeSettleMs;
}

void DesktopProgram::followRealWindowSize() {
    if (m_checkSizeAt == 0 || SDL_GetTicks64() < m_checkSizeAt)
        return;
    m_checkSizeAt = 0;
    const auto real = realWindowSize(m_window);
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    if (!real || *real == std::pair(w, h))
        return;
    // Full screen was not granted: the window stayed as it was.
    if (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(m_window, 0);
        eng::log("Full screen is not available here (the window stayed %dx%d)", real->first, real->second);
    }
    SDL_SetWindowSize(m_window, real->first, real->second);
}

// --- script commands -----------------------------------------------------------

// Script finger N is touch N; finger 0 is the mouse's.
void DesktopProgram::touchDown(int finger, eng::Vec2 p) {
    eng::SceneManager::instance().queueTouchBegan(kMouseTouch + finger, p);
}
void DesktopProgram::touchMove(int finger, eng::Vec2 p) {
    eng::SceneManager::instance().queueTouchMoved(kMouseTouch + finger, p);
}
void DesktopProgram::touchUp(int finger, eng::Vec2 p) {
    eng::SceneManager::instance().queueTouchEnded(kMouseTouch + finger, p);
}

// Draws the stage once more without stepping it, so no game time passes. A headless run has no
// renderer set, so the program's own is put in for this one draw and the former one, possibly
// null, is put back.
bool DesktopProgram::screenshot(const std::string& file) {
    auto& scenes = eng::SceneManager::instance();
    eng::Renderer* stepping = scenes.renderer();
    scenes.setRenderer(m_renderer.get());
    if (m_window)
        m_device->captureNextFrame();
    scenes.draw();
    scenes.setRenderer(stepping);

    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!m_device->capture(pixels, w, h) || !eng::writePng(file, pixels.data(), w, h)) {
        eng::log("Cannot write the screenshot %s", file.c_str());
        return false;
    }
    eng::log("Screenshot %s (%dx%d)", file.c_str(), w, h);
    return true;
}

void DesktopProgram::background() {
    setBackground(true);
}
void DesktopProgram::foreground() {
    setBackground(false);
}

void DesktopProgram::back() {
    // The phone's back key: a step back, or the end of the game in the main menu.
    if (host::backKey())
        m_quit = true;
}

void DesktopProgram::quit() {
    m_quit = true;
}

// Moves the lines out and empties the queue, so each is handed over once. Without a live driver
// there is no tap and the result is empty.
std::vector<std::string> DesktopProgram::takeLog() {
    std::vector<std::string> lines(std::make_move_iterator(m_logLines.begin()),
                                   std::make_move_iterator(m_logLines.end()));
    m_logLines.clear();
    return lines;
}

eng::Size DesktopProgram::windowSize() const {
    return eng::SceneManager::instance().windowSize();
}

} // namespace desktop
