#include "host/web/WebProgram.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BackKey.h"
#include "LevelFlow/DropMenu.h"
#include "backend/web/WebAudioDevice.h"
#include "backend/web/WebGlRenderDevice.h"
#include "backend/web/WebHostServices.h"
#include "engine/Audio.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/SceneManager.h"
#include "engine/resources/ResourcePath.h"
#include "engine/store/SqliteAttemptLog.h"
#include "engine/store/SqliteStore.h"
#include "host/HostConfig.h"
#include "host/HostEntry.h"
#include "host/web/NotifyingStore.h"

// --- the page's side (pre.js, page.js) -------------------------------------------

EM_JS(void, zp_log, (const char* line), { console.log(UTF8ToString(line)); });
EM_JS(void, zp_error, (const char* line), { console.error(UTF8ToString(line)); });
EM_JS(void, zp_cannot_start, (const char* why), {
    if (Module.zintaraPage && Module.zintaraPage.cannotStart)
        Module.zintaraPage.cannotStart(UTF8ToString(why));
});
EM_JS(void, zp_record_changed, (), {
    if (Module.zintaraRecord)
        Module.zintaraRecord.changed();
});
EM_JS(void, zp_first_frame, (), {
    if (Module.zintaraPage && Module.zintaraPage.firstFrame)
        Module.zintaraPage.firstFrame();
});
EM_JS(void, zp_main_menu, (int showing), {
    if (Module.zintaraPage && Module.zintaraPage.mainMenu)
        Module.zintaraPage.mainMenu(showing != 0);
});
EM_JS(void, zp_in_level, (int inLevel), {
    if (Module.zintaraPage && Module.zintaraPage.inLevel)
        Module.zintaraPage.inLevel(inLevel != 0);
});
EM_JS(void, zp_frame_captured, (const uint8_t* rgba, int width, int height), {
    if (Module.zintaraPage && Module.zintaraPage.frameCaptured)
        Module.zintaraPage.frameCaptured(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});
// "?verbose" logs scene changes and sounds; "?seed=N" fixes the random seed.
EM_JS(int, zp_query_flag, (const char* name),
      { return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0; });
EM_JS(int, zp_query_number, (const char* name, int fallback), {
    const v = new URLSearchParams(location.search).get(UTF8ToString(name));
    const n = v == null ? NaN : parseInt(v, 10);
    return Number.isFinite(n) ? n : fallback;
});

namespace web {

namespace {
// These numbers are shared with the page, which passes the phase as a plain int.
enum PointerPhase { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };
constexpr double kMaxFrameTime = 0.1;
} // namespace

WebProgram& WebProgram::instance() {
    // Lives as long as the page.
    static auto* program = new WebProgram();
    return *program;
}

WebProgram::WebProgram() : m_pointers(eng::SceneManager::instance()) {}
// Defined here because the header only declares the classes its unique_ptr members own, and
// deleting them needs the full types.
WebProgram::~WebProgram() = default;

bool WebProgram::run() {
    eng::Log::setSink([](const std::string& line) { zp_log(line.c_str()); });
    eng::Log::setVerbose(zp_query_flag("verbose") != 0);
    if (int seed = zp_query_number("seed", -1); seed >= 0)
        eng::Random::fixSeed(static_cast<uint64_t>(seed));

    auto& resources = eng::ResourcePath::shared();
    resources.setRoot(kResourceRoot);
    // A missing asset is a fault of the build: the console shows it as one.
    resources.setMissingHandler([](const std::string& name, const std::string& kind) {
        zp_error(eng::format("Missing or unreadable %s \"%s\"", kind.c_str(), name.c_str()).c_str());
    });

    // The page has mounted the browser's storage at /data and read it back.
    {
        auto record = eng::SqliteStore::open(kDataDir);
        // Finished attempts go into a table of the same file.
        if (record && record->isPersistent()) {
            m_attemptFile = eng::SqliteAttemptLog::open(record->path());
            m_attempts = std::make_unique<NotifyingAttemptLog>(*m_attemptFile, [] { zp_record_changed(); });
        }
        m_record = std::move(record);
    }
    m_store = std::make_unique<NotifyingStore>(*m_record, [] { zp_record_changed(); });
    eng::KeyValueStore::setShared(m_store.get());
    eng::AttemptLog::setShared(m_attempts.get());
    host::setDataDir(kDataDir);

    m_device = WebGlRenderDevice::create(kCanvas);
    if (!m_device) {
        const char* why = "This browser cannot show the game: WebGL is not available.";
        zp_error(why);
        zp_cannot_start(why);
        return false;
    }
    m_renderer = std::make_unique<eng::Renderer>(*m_device);
    eng::SceneManager::instance().setRenderer(m_renderer.get());
    m_audio = WebAudioDevice::open();
    eng::Audio::setDevice(m_audio.get());
    m_services = std::make_unique<WebHostServices>();
    eng::Host::setServices(m_services.get());

    m_device->setContextListener([this](bool lost) { setContextLost(lost); });

    host::libraryLoad(nullptr);
    // The browser's animation frames pace the loop; the game starts in it once
    // the canvas lies sideways.
    emscripten_set_main_loop_arg(&WebProgram::frameThunk, this, 0, false);
    return true;
}

// The game takes its design size once, from the frame of the start call: an
// upright canvas (a phone held upright under the "turn your phone" overlay, a
// narrow window) would give it a tall design it keeps after the turn. So it
// starts at the first sideways size; later sizes letterbox that design.
bool WebProgram::startWhenSideways() {
    if (m_started)
        return true;
    const int w = m_device->width(), h = m_device->height();
    if (w <= h)
        return false;
    host::start(m_services.get(), w, h);
    m_started = true;
    updateBackground();
    m_lastStep = emscripten_get_now() / 1000.0;
    return true;
}

void WebProgram::frameThunk(void* self) {
    static_cast<WebProgram*>(self)->frame();
}

void WebProgram::frame() {
    auto& scenes = eng::SceneManager::instance();
    if (scenes.hasEnded()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (!startWhenSideways())
        return;
    double now = emscripten_get_now() / 1000.0;
    double dt = std::clamp(now - m_lastStep, 0.0, kMaxFrameTime);
    m_lastStep = now;
    m_pointers.beforeFrame();
    const uint64_t before = scenes.frames();
    scenes.step(dt);
    m_pointers.afterFrame();
    const bool drawn = scenes.frames() != before && !m_device->isContextLost();
    if (drawn && !m_firstFrameShown) {
        m_firstFrameShown = true;
        zp_first_frame();
    }
    // The page offers its own menu (the profile import) only over the main menu.
    if (int inMenu = host::nativeInMainMenu() ? 1 : 0; inMenu != m_inMainMenu) {
        m_inMainMenu = inMenu;
        zp_main_menu(inMenu);
    }
    // The page keeps the screen awake while a level is open.
    if (int inLevel = DropMenu::sharedInstance() ? 1 : 0; inLevel != m_inLevel) {
        m_inLevel = inLevel;
        zp_in_level(inLevel);
    }
    if (m_captureAsked && m_device->hasCapture()) {
        m_captureAsked = false;
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (m_device->capture(rgba, w, h))
            zp_frame_captured(rgba.data(), w, h);
    }
}

void WebProgram::pointer(int phase, int pointerId, bool mouse, float x, float y) {
    if (!m_started)
        return;
    auto& scenes = eng::SceneManager::instance();
    // Converted on arrival with the current canvas size, so the relay and the scenes work in
    // design units throughout.
    eng::Vec2 p = scenes.pixelsToDesign(eng::Vec2(x, y), static_cast<float>(m_device->width()),
                                        static_cast<float>(m_device->height()));
    switch (phase) {
    case kDown:
        m_pointers.down(pointerId, mouse, p);
        break;
    case kMove:
        m_pointers.move(pointerId, p);
        break;
    case kUp:
        m_pointers.up(pointerId, p);
        break;
    // Takes kCancel and any number the page might send beyond the known phases, so an unknown
    // phase ends the touch.
    default:
        m_pointers.cancel(pointerId, p);
        break;
    }
}

void WebProgram::setHidden(bool hidden) {
    m_hidden = hidden;
    updateBackground();
}

void WebProgram::setCovered(bool covered) {
    m_covered = covered;
    updateBackground();
}

void WebProgram::setContextLost(bool lost) {
    m_contextLost = lost;
    updateBackground();
}

// A hidden tab, a covered game or a lost WebGL context (nothing can be shown)
// is the phone's background: nothing moves, sound pauses, and every timer
// stands still until the player sees the game again.
void WebProgram::updateBackground() {
    if (!m_started)
        return;
    bool background = m_hidden || m_covered || m_contextLost;
    if (background == m_inBackground)
        return;
    m_inBackground = background;
    if (background) {
        eng::logVerbose("Entering the background");
        host::enterBackground();
    } else {
        eng::logVerbose("Returning to the foreground");
        // The time away is not a frame.
        m_lastStep = emscripten_get_now() / 1000.0;
        host::enterForeground();
    }
}

bool WebProgram::backKey() {
    // Nothing answers while the game is out of sight.
    if (!m_started || m_inBackground)
        return false;
    if (BackKey::press())
        return false;
    // The main menu's own screen closes the game on a phone; a page cannot
    // close its tab, so the page leaves instead and the game is not ended.
    return host::nativeInMainMenu();
}

void WebProgram::captureNextFrame() {
    if (!m_device)
        return;
    // Several requests before the picture is ready share this one flag and end in a single
    // frameCaptured call.
    m_captureAsked = true;
    m_device->captureNextFrame();
}

std::string WebProgram::viewJson() const {
    auto& scenes = eng::SceneManager::instance();
    // Before run() has made the device the size is taken as 0 by 0, so the page can ask early
    // without a null access here.
    float w = m_device ? static_cast<float>(m_device->width()) : 0.0f;
    float h = m_device ? static_cast<float>(m_device->height()) : 0.0f;
    eng::Viewport v = scenes.viewportFor(w, h);
    eng::Size design = scenes.designResolution();
    return eng::format(R"({"designWidth":%g,"designHeight":%g,"scale":%g,"offsetX":%g,"offsetY":%g})",
                       design.width, design.height, v.scale, v.offsetX, v.offsetY);
}

unsigned long long WebProgram::frames() const {
    return eng::SceneManager::instance().frames();
}

} // namespace web
