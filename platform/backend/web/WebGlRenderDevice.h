#pragma once
// The render device on WebGL 1 (emscripten's GLES2): one shader program, a
// 1 x 1 white texture for solid batches, the scissor for clipping and 32-bit
// indices where the browser has OES_element_index_uint.
//
//   auto dev = web::WebGlRenderDevice::create("#canvas");
//   if (dev) eng::Renderer renderer(*dev);
//
// The output is the canvas's drawing buffer; the host sizes the canvas. When
// the browser takes the context away (webglcontextlost) nothing is drawn;
// when it gives it back the program is made anew and every engine texture
// uploads again the next time it is drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/RenderDevice.h"

namespace web {

class WebGlRenderDevice : public eng::RenderDevice {
  public:
    // Nothing when the canvas gives no WebGL context (logged).
    static std::unique_ptr<WebGlRenderDevice> create(const char* canvasSelector);
    ~WebGlRenderDevice() override;
    WebGlRenderDevice(const WebGlRenderDevice&) = delete;
    WebGlRenderDevice& operator=(const WebGlRenderDevice&) = delete;

    int createTexture(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(int id) override;
    int width() const override;
    int height() const override;
    void beginFrame(eng::Color4 clear) override;
    void setClip(const eng::Rect* pixels) override;
    void drawTriangles(int texture, eng::BlendFunc blend, const eng::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    void endFrame() override;
    // The frame asked for with captureNextFrame(), else the drawing buffer as
    // it stands (which the browser may already have cleared).
    bool capture(std::vector<uint8_t>& rgba, int& width, int& height) override;

    // Keeps a copy of the next finished frame: once shown, the browser may
    // clear the drawing buffer.
    void captureNextFrame() { m_captureNext = true; }
    bool hasCapture() const { return !m_captured.empty(); }

    bool isContextLost() const { return m_lost; }
    // Told true when the context goes and false once it is set up again.
    void setContextListener(std::function<void(bool lost)> listener) { m_listener = std::move(listener); }
    // How often the context came back after a loss.
    int restoreCount() const { return m_restores; }

  private:
    WebGlRenderDevice() = default;
    bool setUpContext();
    void forgetGpuObjects();
    void onLost();
    void onRestored();
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    unsigned textureFor(int id) const;

    static int lostCallback(int eventType, const void* reserved, void* self);
    static int restoredCallback(int eventType, const void* reserved, void* self);

    std::function<void(bool lost)> m_listener;
    int m_context = 0; // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    bool m_lost = false;
    int m_restores = 0;
    bool m_uintIndices = false;
    unsigned m_program = 0;
    unsigned m_vertexBuffer = 0;
    unsigned m_indexBuffer = 0;
    int m_sizeUniform = -1;
    int m_foldAlphaUniform = -1;
    unsigned m_white = 0;
    std::unordered_map<int, unsigned> m_textures;
    int m_nextTexture = 1;
    int m_frameW = 0, m_frameH = 0;
    std::vector<uint16_t> m_shortIndices;
    bool m_warnedLargeBatch = false;

    bool m_captureNext = false;
    std::vector<uint8_t> m_captured;
    int m_capturedW = 0, m_capturedH = 0;
};

} // namespace web
