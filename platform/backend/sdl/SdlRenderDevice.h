#pragma once
// The render device on SDL_Renderer: batches go out through SDL_RenderGeometry.
//
//   auto dev = sdl::SdlRenderDevice::createForWindow(window);   // accelerated, vsync
//   auto shot = sdl::SdlRenderDevice::createOffscreen(1136, 640); // software surface
//
// On a window, endFrame() presents; a frame to be read back must be asked
// for before it is drawn (captureNextFrame), because the back buffer is gone
// once presented. An offscreen device can be read at any time.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "backend/sdl/TexelRuns.h"
#include "engine/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace sdl {

class SdlRenderDevice : public eng::RenderDevice {
  public:
    // Nothing when no renderer at all can be made (logged).
    static std::unique_ptr<SdlRenderDevice> createForWindow(SDL_Window* window);
    static std::unique_ptr<SdlRenderDevice> createOffscreen(int width, int height);
    ~SdlRenderDevice() override;
    SdlRenderDevice(const SdlRenderDevice&) = delete;
    SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

    int createTexture(int width, int height, const uint8_t* rgba) override;
    int createTextureFromRows(int width, int height, const RowFiller& fill) override;
    void destroyTexture(int id) override;
    int width() const override;
    int height() const override;
    void beginFrame(eng::Color4 clear) override;
    void setClip(const eng::Rect* pixels) override;
    void drawTriangles(int texture, eng::BlendFunc blend, const eng::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void fillRect(const eng::Rect& pixels, eng::Color4 color, eng::BlendFunc blend) override;
    // Offscreen a copy of the target surface; in a window a texture read
    // back from the frame.
    int keepFrame() override;
    bool restoreFrame(int kept) override;
    void endFrame() override;
    bool capture(std::vector<uint8_t>& rgba, int& width, int& height) override;

    // Window devices: keep a copy of the next finished frame for capture().
    void captureNextFrame() { m_captureNext = true; }
    // The renderer lost its textures (SDL_RENDER_DEVICE_RESET): drop ours;
    // the engine's textures upload again when next drawn.
    void forgetTextures();

    bool isOffscreen() const { return m_window == nullptr; }
    bool isAccelerated() const { return m_accelerated; }
    bool hasVsync() const { return m_vsync; }
    // Whether the renderer takes composed blend modes; without them (one, one)
    // and (one, one minus source alpha) fall back to the nearest built-in mode.
    bool hasCustomBlend() const { return m_customBlend; }
    // Offscreen, upright pictures copied texel for pixel (unblended, blended,
    // added or multiplied) are drawn by our own loops: the same pixels, much
    // faster. Off, everything goes through SDL, as the tests compare.
    void setOwnBlending(bool on) { m_ownBlending = on; }
    SDL_Renderer* renderer() const { return m_renderer; }
    SDL_Window* window() const { return m_window; }

  private:
    SdlRenderDevice() = default;
    void probeRenderer();
    void makeWhite();
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    int blendModeFor(eng::BlendFunc blend) const;
    SDL_Texture* makeTexture(int width, int height);
    int keep(SDL_Texture* texture);
    void clearNow();
    int keepWindowFrame();
    // Whether our own loops may draw straight onto the target.
    bool blendsOurselves() const;
    bool blendCopiesOurselves(int texture, SDL_Texture* tex, int mode, const eng::Vertex* vertices,
                              int vertexCount, const int* indices, int indexCount);
    bool stretchesOnce(int texture, SDL_Texture* tex, int mode, const eng::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount);
    // 0: every texture's.
    void forgetStretched(int texture);

    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_accelerated = false;
    bool m_vsync = false;
    bool m_customBlend = false;
    // The software renderer's own clipping loses scaled copies, so there the
    // triangles are cut before they are handed over.
    bool m_cutTriangles = false;
    bool m_ownBlending = true;
    std::optional<eng::Color4> m_pendingClear;
    std::optional<eng::Rect> m_clip;
    std::vector<eng::Vertex> m_cutVertices;
    std::vector<eng::Vertex> m_fadedVertices;
    std::vector<int> m_cutIndices;
    // One upright picture copied texel for pixel, tinted by its vertex colour.
    struct Copy {
        int srcX, srcY, dstX, dstY, width, height;
        eng::Color4 tint;
    };
    std::vector<Copy> m_copies;
    std::unordered_map<int, SDL_Texture*> m_textures;
    // For our own blending: where each picture blended so far has clear texels.
    std::unordered_map<int, TexelRuns> m_clearRuns;
    // Pictures stretched once for copies of one size (stretchesOnce).
    struct Stretched {
        int texture;
        SDL_Surface* surface;
    };
    std::vector<Stretched> m_stretched;
    // Solid batches are drawn with this 1 x 1 white texture: the software
    // renderer ignores the blend mode of untextured geometry.
    SDL_Texture* m_white = nullptr;
    int m_nextTexture = 1;
    int m_outW = 0, m_outH = 0;

    // The frame keepFrame copied, and its number.
    std::vector<uint8_t> m_keptFrame;
    int m_keptNumber = 0;
    int m_keptW = 0, m_keptH = 0;
    SDL_Texture* m_keptTexture = nullptr; // in a window

    bool m_captureNext = false;
    std::vector<uint8_t> m_captured;
    int m_capturedW = 0, m_capturedH = 0;
};

} // namespace sdl
