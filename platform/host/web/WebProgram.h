#pragma once
// The web host: sets up the log, resources, record, WebGL canvas, Web Audio
// and page services, makes the start call like a phone host once the canvas
// first lies sideways, then runs one frame per animation frame of the browser.
//
//   web::WebProgram::instance().run();   // from main(); returns at once
//
// The page (page.js) feeds it pointer events, visibility and whether an
// overlay covers the game, through the zintara_* functions it exports.
#include <memory>
#include <string>

#include "host/web/PointerRelay.h"

namespace eng {
class AttemptLog;
class KeyValueStore;
class Renderer;
} // namespace eng

namespace web {

class NotifyingStore;
class WebAudioDevice;
class WebGlRenderDevice;
class WebHostServices;

class WebProgram {
  public:
    static constexpr const char* kDataDir = "/data";
    static constexpr const char* kResourceRoot = "/Resources";
    static constexpr const char* kCanvas = "#canvas";

    static WebProgram& instance();

    // false when the page cannot show the game (no WebGL; logged).
    bool run();

    // Canvas pixels, top-left origin.
    void pointer(int phase, int pointerId, bool mouse, float x, float y);
    // The tab is hidden / an overlay (portrait, a second tab) covers the game.
    void setHidden(bool hidden);
    void setCovered(bool covered);
    // The browser took the WebGL context away / gave it back.
    void setContextLost(bool lost);
    // The phone's back key (the back gesture, Esc): true when the main menu's
    // own screen had it, where a phone closes the game.
    bool backKey();
    void captureNextFrame();
    unsigned long long frames() const;
    // {"designWidth", "designHeight", "scale", "offsetX", "offsetY"}: a design
    // point (x, y) is at canvas pixel (offsetX + x * scale, height - offsetY - y * scale).
    std::string viewJson() const;
    bool inBackground() const { return m_inBackground; }
    WebGlRenderDevice* device() const { return m_device.get(); }

  private:
    WebProgram();
    ~WebProgram();
    static void frameThunk(void* self);
    void frame();
    bool startWhenSideways();
    void updateBackground();

    std::unique_ptr<eng::KeyValueStore> m_record;
    std::unique_ptr<NotifyingStore> m_store;
    std::unique_ptr<eng::AttemptLog> m_attemptFile;
    std::unique_ptr<eng::AttemptLog> m_attempts;
    std::unique_ptr<WebHostServices> m_services;
    std::unique_ptr<WebGlRenderDevice> m_device;
    std::unique_ptr<eng::Renderer> m_renderer;
    std::unique_ptr<WebAudioDevice> m_audio;
    PointerRelay m_pointers;

    double m_lastStep = 0;
    bool m_started = false;
    bool m_firstFrameShown = false;
    bool m_captureAsked = false;
    bool m_hidden = false;
    bool m_covered = false;
    bool m_contextLost = false;
    bool m_inBackground = false;
    int m_inMainMenu = -1; // as last told to the page
    int m_inLevel = -1;
};

} // namespace web
