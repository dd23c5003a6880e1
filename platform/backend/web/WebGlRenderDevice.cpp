/*
 * Draws the engine's indexed triangle batches with WebGL 1, using one shader program and one pair
 * of buffers that each batch refills. create() makes the context and setUpContext() the objects on
 * it; a frame is then beginFrame(), the setClip() and drawTriangles() calls, and endFrame().
 * Callers know textures by this device's own ids, which m_textures maps to GL names. When the
 * browser takes the context away, m_lost turns drawing off; when it comes back, the same setup
 * runs again and textures must be uploaded anew.
 */
#include "backend/web/WebGlRenderDevice.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace web {

namespace {

// Positions arrive in output pixels, top-left origin.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_size;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_size.x * 2.0 - 1.0, 1.0 - a_position.y / u_size.y * 2.0, 0.0, 1.0);
}
)";

// With a source factor of one the alpha never reaches the colour, so a
// fading additive sprite would not fade: such batches fold it in here.
const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_foldAlpha;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_uv) * v_color;
    c.rgb *= mix(1.0, c.a, u_foldAlpha);
    gl_FragColor = c;
}
)";

// Fixed attribute slots: link() binds the shader's names to them and setUpContext() describes the
// vertex layout with them, so the two must agree.
enum Attribute : GLuint { kPosition = 0, kUv = 1, kColor = 2 };

GLenum toGl(eng::BlendFactor f) {
    switch (f) {
    case eng::BlendFactor::Zero:
        return GL_ZERO;
    case eng::BlendFactor::One:
        return GL_ONE;
    case eng::BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case eng::BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case eng::BlendFactor::DstColor:
        return GL_DST_COLOR;
    case eng::BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case eng::BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    }
    return GL_ONE;
}

// Returns 0 after logging the compiler's message, which is cut to fit the 512-byte buffer. The
// failed shader is deleted here, so the caller has nothing to release.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        eng::log("WebGL: the %s shader does not compile: %s",
                 kind == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    // One of the two may have compiled. glDeleteShader ignores 0, so both can be passed without
    // asking which one failed.
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute bindings take effect at link time, so they have to come before glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kUv, "a_uv");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; they go when the program does, and need
    // no further tracking.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[512] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        eng::log("WebGL: the shader program does not link: %s", info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Leaves the new texture bound. That does not disturb drawing, as drawTriangles() binds its own
// texture for each batch.
GLuint uploadTexture(int width, int height, const uint8_t* rgba) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // WebGL 1 samples textures of any size only without mipmaps and repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return tex;
}

} // namespace

std::unique_ptr<WebGlRenderDevice> WebGlRenderDevice::create(const char* canvasSelector) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // The page behind the canvas must not show through the game.
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    // The browser may discard the drawing buffer once the frame has been shown, which is why
    // endFrame() takes a requested capture before control returns to it.
    attrs.preserveDrawingBuffer = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector, &attrs);
    // Valid handles are positive; zero and negative values report a failure.
    if (context <= 0) {
        eng::log("WebGL is not available on %s (%d)", canvasSelector, static_cast<int>(context));
        return nullptr;
    }
    std::unique_ptr<WebGlRenderDevice> dev(new WebGlRenderDevice());
    dev->m_context = context;
    // On failure the unique_ptr runs the destructor, which frees whatever was already made and
    // destroys the context.
    if (!dev->setUpContext())
        return nullptr;
    emscripten_set_webglcontextlost_callback(canvasSelector, dev.get(), EM_FALSE,
                                             &WebGlRenderDevice::lostCallback);
    emscripten_set_webglcontextrestored_callback(canvasSelector, dev.get(), EM_FALSE,
                                                 &WebGlRenderDevice::restoredCallback);
    return dev;
}

WebGlRenderDevice::~WebGlRenderDevice() {
    eng::Texture::forgetDevice(this);
    if (!m_context)
        return;
    // GL calls act on the current context, so this one has to be current before its objects are
    // deleted. After a loss the names are zero and the map is empty, and the deletions fall away.
    emscripten_webgl_make_context_current(m_context);
    for (auto& [id, tex] : m_textures)
        glDeleteTextures(1, &tex);
    if (m_white)
        glDeleteTextures(1, &m_white);
    if (m_vertexBuffer)
        glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer)
        glDeleteBuffers(1, &m_indexBuffer);
    if (m_program)
        glDeleteProgram(m_program);
    emscripten_webgl_destroy_context(m_context);
}

// Everything the device keeps on the GPU, made on a fresh or restored context.
bool WebGlRenderDevice::setUpContext() {
    emscripten_webgl_make_context_current(m_context);
    m_uintIndices = emscripten_webgl_enable_extension(m_context, "OES_element_index_uint") == EM_TRUE;
    if (!m_uintIndices)
        eng::log("WebGL: no 32-bit indices (OES_element_index_uint); batches use 16-bit ones");
    m_program = link();
    if (!m_program)
        return false;
    glUseProgram(m_program);
    m_sizeUniform = glGetUniformLocation(m_program, "u_size");
    m_foldAlphaUniform = glGetUniformLocation(m_program, "u_foldAlpha");
    // The sampler reads texture unit 0, the unit made active further down and used by every bind
    // here.
    glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the vertex buffer
    // must be bound first. The layout then outlasts each refill with glBufferData, and
    // drawTriangles() need not repeat it.
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    const GLsizei stride = sizeof(eng::Vertex);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(eng::Vertex, x)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(eng::Vertex, u)));
    // GL_TRUE scales the colour bytes to the range 0 to 1: 255 reaches the shader as 1.0, 51 as
    // 0.2.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(eng::Vertex, r)));
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // A single white texel leaves the vertex colour unchanged when multiplied with it, so
    // untextured shapes go through the same shader.
    const uint8_t white[4] = {255, 255, 255, 255};
    m_white = uploadTexture(1, 1, white);
    return true;
}

// The objects of a lost context are gone with it; only our names remain.
void WebGlRenderDevice::forgetGpuObjects() {
    // m_nextTexture is not reset, so an id from before the loss does not come to mean a newer
    // texture; textureFor() finds nothing for it and the batch is skipped.
    m_textures.clear();
    m_program = m_vertexBuffer = m_indexBuffer = m_white = 0;
    eng::Texture::forgetDevice(this);
}

int WebGlRenderDevice::lostCallback(int, const void*, void* self) {
    static_cast<WebGlRenderDevice*>(self)->onLost();
    // Preventing the default is what lets the browser restore the context.
    return EM_TRUE;
}

int WebGlRenderDevice::restoredCallback(int, const void*, void* self) {
    static_cast<WebGlRenderDevice*>(self)->onRestored();
    return EM_TRUE;
}

void WebGlRenderDevice::onLost() {
    eng::log("WebGL context lost; drawing stops until it comes back");
    // Set before the listener is told, so that drawing or texture calls it makes are already
    // turned away.
    m_lost = true;
    forgetGpuObjects();
    if (m_listener)
        m_listener(true);
}

void WebGlRenderDevice::onRestored() {
    // If the setup fails the flag goes back up, drawing stays off and the listener is not called.
    // It hears of the return only once textures can be created again.
    m_lost = false;
    if (!setUpContext()) {
        eng::log("WebGL context restored but cannot be set up again");
        m_lost = true;
        return;
    }
    ++m_restores;
    // Frames drawn while the context was away left the textures without an id.
    eng::Texture::forgetDevice(this);
    eng::log("WebGL context restored; textures upload again");
    if (m_listener)
        m_listener(false);
}

// 0 means that no texture was made, because the context is lost or GL gave no name.
int WebGlRenderDevice::createTexture(int width, int height, const uint8_t* rgba) {
    if (m_lost)
        return 0;
    GLuint tex = uploadTexture(width, height, rgba);
    if (!tex)
        return 0;
    int id = m_nextTexture++;
    m_textures.emplace(id, tex);
    return id;
}

void WebGlRenderDevice::destroyTexture(int id) {
    auto it = m_textures.find(id);
    if (it == m_textures.end())
        return;
    glDeleteTextures(1, &it->second);
    m_textures.erase(it);
}

// Id 0 selects the white texel for plain coloured shapes. An unknown id yields GL name 0, on which
// drawTriangles() drops the batch.
unsigned WebGlRenderDevice::textureFor(int id) const {
    if (!id)
        return m_white;
    auto it = m_textures.find(id);
    return it == m_textures.end() ? 0 : it->second;
}

// The size of the last frame is the answer when there is no context to ask.
int WebGlRenderDevice::width() const {
    int w = m_frameW, h = 0;
    if (m_context)
        emscripten_webgl_get_drawing_buffer_size(m_context, &w, &h);
    return w;
}

int WebGlRenderDevice::height() const {
    int w = 0, h = m_frameH;
    if (m_context)
        emscripten_webgl_get_drawing_buffer_size(m_context, &w, &h);
    return h;
}

void WebGlRenderDevice::beginFrame(eng::Color4 clear) {
    // Read anew each frame, so a resized canvas is picked up. The viewport, the shader's u_size
    // and the flip in setClip() all rely on this one value.
    emscripten_webgl_get_drawing_buffer_size(m_context, &m_frameW, &m_frameH);
    if (m_lost)
        return;
    glViewport(0, 0, m_frameW, m_frameH);
    // glClear obeys the scissor rectangle, so a clip left over from the last frame would keep part
    // of the picture from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(m_program);
    glUniform2f(m_sizeUniform, static_cast<float>(m_frameW), static_cast<float>(m_frameH));
}

void WebGlRenderDevice::setClip(const eng::Rect* px) {
    if (m_lost)
        return;
    if (!px) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Whole pixels, bottom-left origin.
    int x0 = static_cast<int>(std::lround(px->minX())), y0 = static_cast<int>(std::lround(px->minY()));
    int x1 = static_cast<int>(std::lround(px->maxX())), y1 = static_cast<int>(std::lround(px->maxY()));
    glEnable(GL_SCISSOR_TEST);
    // The y axis is flipped: in a frame 600 high, a clip from y 100 to 250 starts at 600 - 250 =
    // 350 and is 150 high. An empty or inverted rectangle becomes size 0, which draws nothing,
    // while a negative size would be a GL error.
    glScissor(x0, m_frameH - y1, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0);
}

void WebGlRenderDevice::drawTriangles(int texture, eng::BlendFunc blend, const eng::Vertex* vertices,
                                      int vertexCount, const int* indices, int indexCount) {
    if (m_lost || vertexCount <= 0 || indexCount <= 0)
        return;
    GLuint tex = textureFor(texture);
    if (!tex)
        return;
    glBindTexture(GL_TEXTURE_2D, tex);
    // Opaque copies and fills skip the blender altogether.
    if (blend == eng::BlendFunc::opaque()) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(toGl(blend.src), toGl(blend.dst));
    }
    // With a source factor of One the shader multiplies the colour by its alpha: 0.8 at alpha 0.5
    // becomes 0.4. For other factors the uniform is 0 and the colour passes unchanged.
    glUniform1f(m_foldAlphaUniform, blend.src == eng::BlendFactor::One ? 1.0f : 0.0f);

    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // glBufferData replaces the whole store, so a batch may be larger or smaller than the one
    // before.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * sizeof(eng::Vertex), vertices,
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    if (m_uintIndices) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * sizeof(int), indices,
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        return;
    }
    // A 16-bit index reaches 0 to 65535, hence at most 65536 vertices. A larger batch is dropped
    // each time, but logged only once.
    if (vertexCount > 65536) {
        if (!m_warnedLargeBatch)
            eng::log("WebGL: a batch of %d vertices needs 32-bit indices; not drawn", vertexCount);
        m_warnedLargeBatch = true;
        return;
    }
    // Narrows each index to 16 bits. Nothing is cut off as long as the indices stay below
    // vertexCount, which was checked above.
    m_shortIndices.assign(indices, indices + indexCount);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * sizeof(uint16_t),
                 m_shortIndices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_SHORT, nullptr);
}

void WebGlRenderDevice::endFrame() {
    // The request is used up even if the read fails, and a failed read clears the buffer so that
    // capture() does not return a half-made picture. While the context is lost the request stays
    // pending.
    if (m_captureNext && !m_lost) {
        m_captureNext = false;
        if (!readPixels(m_captured, m_capturedW, m_capturedH))
            m_captured.clear();
    }
    // The browser shows the frame when control returns to it.
}

// A picture stored by endFrame() is handed out once, by move; without one the pixels are read on
// the spot. False means that the context is lost or the frame has no size.
bool WebGlRenderDevice::capture(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!m_captured.empty()) {
        rgba = std::move(m_captured);
        m_captured.clear();
        width = m_capturedW;
        height = m_capturedH;
        return true;
    }
    return !m_lost && readPixels(rgba, width, height);
}

bool WebGlRenderDevice::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    int w = m_frameW, h = m_frameH;
    if (w <= 0 || h <= 0)
        return false;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom first.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in through a one-row buffer. With 5 rows, 0 trades with 4 and 1
    // with 3, while the middle row 2 is already in place.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(h - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    width = w;
    height = h;
    return true;
}

} // namespace web
