#include "backend/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "backend/sdl/SurfaceBlender.h"
#include "backend/sdl/TriangleClipper.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace sdl {

namespace {

SDL_BlendFactor toSdl(eng::BlendFactor f) {
    switch (f) {
    case eng::BlendFactor::Zero:
        return SDL_BLENDFACTOR_ZERO;
    case eng::BlendFactor::One:
        return SDL_BLENDFACTOR_ONE;
    case eng::BlendFactor::SrcAlpha:
        return SDL_BLENDFACTOR_SRC_ALPHA;
    case eng::BlendFactor::OneMinusSrcAlpha:
        return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    case eng::BlendFactor::DstColor:
        return SDL_BLENDFACTOR_DST_COLOR;
    case eng::BlendFactor::OneMinusDstColor:
        return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    case eng::BlendFactor::SrcColor:
        return SDL_BLENDFACTOR_SRC_COLOR;
    }
    // Reached only by a value outside the cases above, which then counts as a factor of one.
    return SDL_BLENDFACTOR_ONE;
}

// Far beyond any output or texture (and no NaN): not worth a look.
bool withinReach(float v) {
    // A comparison with NaN is false, so NaN is refused here. Below 1e7 the conversions to int in
    // the two helpers that follow cannot overflow.
    return std::fabs(v) < 1e7f;
}

// The pixel position v lands on, when it is a whole one.
bool wholePixel(float v, int& out) {
    if (!withinReach(v))
        return false;
    // The cast drops the fraction, so 12.5 becomes 12 and fails the comparison, while 12.0 passes.
    out = static_cast<int>(v);
    return static_cast<float>(out) == v;
}

// The texel edge texture coordinate t lands on in a texture `size` texels long.
bool wholeTexel(float t, int size, int& out) {
    const float texels = t * static_cast<float>(size);
    if (!withinReach(texels))
        return false;
    out = static_cast<int>(std::lround(texels));
    // The tolerance is for rounding in the coordinate: a third of a 30 texel side may not multiply
    // back to exactly 10. A quarter of 30 gives 7.5, which is half a texel from any edge and is
    // refused.
    return std::fabs(texels - static_cast<float>(out)) < 1e-3f;
}

SDL_BlendMode compose(eng::BlendFunc b) {
    // Additive modes leave the target's alpha alone, the others cover it.
    bool additive = b.dst == eng::BlendFactor::One;
    // The last three arguments are for alpha. Additive modes give 0 * source + 1 * target; the
    // others give source + target * (1 - source), so half over half ends at 0.75.
    return SDL_ComposeCustomBlendMode(toSdl(b.src), toSdl(b.dst), SDL_BLENDOPERATION_ADD,
                                      additive ? SDL_BLENDFACTOR_ZERO : SDL_BLENDFACTOR_ONE,
                                      additive ? SDL_BLENDFACTOR_ONE : SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD);
}

// Puts the renderer's clip back as it was when this goes out of scope.
class ClipKeeper {
  public:
    explicit ClipKeeper(SDL_Renderer* r) : m_renderer(r), m_on(SDL_RenderIsClipEnabled(r)) {
        SDL_RenderGetClipRect(r, &m_rect);
    }
    ~ClipKeeper() { SDL_RenderSetClipRect(m_renderer, m_on ? &m_rect : nullptr); }
    ClipKeeper(const ClipKeeper&) = delete;
    ClipKeeper& operator=(const ClipKeeper&) = delete;

  private:
    SDL_Renderer* m_renderer;
    bool m_on;
    SDL_Rect m_rect{};
};

} // namespace

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::createForWindow(SDL_Window* window) {
    std::unique_ptr<SdlRenderDevice> dev(new SdlRenderDevice());
    // Set before anything else, because isOffscreen() tells the two kinds of device apart by this
    // pointer alone.
    dev->m_window = window;
    dev->m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!dev->m_renderer) {
        eng::log("No accelerated renderer (%s); drawing in software", SDL_GetError());
        dev->m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!dev->m_renderer) {
        eng::log("Cannot create a renderer: %s", SDL_GetError());
        // The unfinished device is destroyed on return; its destructor copes with a missing
        // renderer and surface.
        return nullptr;
    }
    // Must run before the first drawing: it fills in the flags the drawing code branches on and
    // makes the white texture.
    dev->probeRenderer();
    return dev;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::createOffscreen(int width, int height) {
    std::unique_ptr<SdlRenderDevice> dev(new SdlRenderDevice());
    // No alpha channel: what is read back is what a screen would show.
    dev->m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!dev->m_surface) {
        eng::log("Cannot create an offscreen surface of %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // This renderer draws into m_surface itself, which lets blendCopiesOurselves write to the same
    // pixels. The surface therefore has to outlive the renderer.
    dev->m_renderer = SDL_CreateSoftwareRenderer(dev->m_surface);
    if (!dev->m_renderer) {
        eng::log("Cannot create an offscreen renderer: %s", SDL_GetError());
        return nullptr;
    }
    dev->probeRenderer();
    return dev;
}

// The order matters: textures belong to the renderer, and destroying it frees them, so they go
// first. The surface goes last because the offscreen renderer draws into it.
SdlRenderDevice::~SdlRenderDevice() {
    forgetTextures();
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_surface)
        SDL_FreeSurface(m_surface);
}

void SdlRenderDevice::probeRenderer() {
    SDL_RendererInfo info;
    // If the query fails, the flags keep their defaults: not accelerated, no vsync, and clipping
    // left to SDL.
    if (SDL_GetRendererInfo(m_renderer, &info) == 0) {
        m_accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
        // The software renderer claims vsync but never waits for it.
        m_vsync = m_accelerated && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        // Goes by the name, so a window that fell back to software drawing has its triangles cut
        // here too, not just an offscreen device.
        m_cutTriangles = SDL_strcmp(info.name, "software") == 0;
        eng::logVerbose("Renderer %s%s%s", info.name, m_accelerated ? ", accelerated" : "",
                        m_vsync ? ", vsync" : "");
    }
    // The renderer says whether it takes a composed mode only when one is set.
    SDL_Texture* probe =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (probe) {
        m_customBlend = SDL_SetTextureBlendMode(probe, compose(eng::BlendFunc::additive())) == 0;
        SDL_DestroyTexture(probe);
    }
    SDL_GetRendererOutputSize(m_renderer, &m_outW, &m_outH);
    makeWhite();
}

// Called once by probeRenderer and again by drawTriangles when forgetTextures has dropped the
// texture. On failure m_white stays null and solid batches are skipped.
void SdlRenderDevice::makeWhite() {
    const uint8_t white[4] = {255, 255, 255, 255};
    m_white = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (m_white)
        SDL_UpdateTexture(m_white, nullptr, white, 4);
}

void SdlRenderDevice::forgetTextures() {
    for (auto& [id, tex] : m_textures)
        SDL_DestroyTexture(tex);
    m_textures.clear();
    m_clearRuns.clear();
    forgetStretched(0);
    if (m_keptTexture) {
        SDL_DestroyTexture(m_keptTexture);
        m_keptTexture = nullptr;
    }
    eng::Texture::forgetDevice(this);
    if (m_white) {
        SDL_DestroyTexture(m_white);
        m_white = nullptr;
    }
}

// Gives an empty RGBA texture with linear scaling, or null (logged), which both callers turn into
// the id 0.
SDL_Texture* SdlRenderDevice::makeTexture(int width, int height) {
    // Offscreen our own blending reads the texels: the software renderer
    // hands out a streaming texture's own pixels when it is locked (no copy).
    const int access =
        isOffscreen() && m_cutTriangles ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* tex = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, access, width, height);
    if (!tex)
        eng::log("Cannot create a texture of %dx%d: %s", width, height, SDL_GetError());
    else
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}

// Ids count up from 1 and are not used again, even after forgetTextures, so an old id cannot hit a
// newer texture. 0 stays free to mean failure when creating and a solid batch when drawing.
int SdlRenderDevice::keep(SDL_Texture* tex) {
    int id = m_nextTexture++;
    m_textures.emplace(id, tex);
    return id;
}

int SdlRenderDevice::createTexture(int width, int height, const uint8_t* rgba) {
    SDL_Texture* tex = makeTexture(width, height);
    if (!tex)
        return 0;
    // The rows must be packed without gaps, as the pitch is exactly four bytes a texel.
    SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
    return keep(tex);
}

int SdlRenderDevice::createTextureFromRows(int width, int height, const RowFiller& fill) {
    // Also keeps the band size below from dividing by zero, and keeps the upper bound of its clamp
    // at 1 or more.
    if (width <= 0 || height <= 0)
        return 0;
    SDL_Texture* tex = makeTexture(width, height);
    if (!tex)
        return 0;
    // Bands of about 256 KB: small beside any picture worth streaming.
    const int bandRows = std::clamp((256 << 10) / (width * 4), 1, height);
    std::vector<uint8_t> band(static_cast<size_t>(width) * static_cast<size_t>(bandRows) * 4);
    for (int y = 0; y < height; y += bandRows) {
        // The last band may be short: 100 rows in bands of 64 go up as 64 and 36.
        const int rows = std::min(bandRows, height - y);
        const SDL_Rect at{0, y, width, rows};
        // The filler is called from top to bottom and writes each time at the start of the same
        // buffer. If it gives up or an upload fails, the partly filled texture is thrown away.
        if (!fill(band.data(), rows) || SDL_UpdateTexture(tex, &at, band.data(), width * 4) != 0) {
            SDL_DestroyTexture(tex);
            return 0;
        }
    }
    return keep(tex);
}

void SdlRenderDevice::destroyTexture(int id) {
    auto it = m_textures.find(id);
    if (it == m_textures.end())
        return;
    SDL_DestroyTexture(it->second);
    m_textures.erase(it);
    m_clearRuns.erase(id);
    forgetStretched(id);
}

void SdlRenderDevice::forgetStretched(int texture) {
    std::erase_if(m_stretched, [&](Stretched& s) {
        if (texture != 0 && s.texture != texture)
            return false;
        SDL_FreeSurface(s.surface);
        return true;
    });
}

// A whole picture stretched upright onto whole pixels inside the output,
// unclipped, in one colour: SDL's software renderer converts the picture,
// stretches it into a surface of the copy's size and blits that with the
// blend mode and colour, every time. Here the stretched surface is made the
// same way once and kept while the copies keep its size; only the blit is
// left to each frame. The same pixels, as SdlRenderDeviceTest holds.
bool SdlRenderDevice::stretchesOnce(int texture, SDL_Texture* tex, int mode, const eng::Vertex* v,
                                    int vertexCount, const int* idx, int indexCount) {
    // A plain blend SDL stretches by another way, with its own sums.
    if (!blendsOurselves() || m_clip || mode == SDL_BLENDMODE_BLEND || indexCount != 6 || vertexCount < 4)
        return false;
    if (idx[0] != 0 || idx[1] != 1 || idx[2] != 2 || idx[3] != 2 || idx[4] != 1 || idx[5] != 3)
        return false;
    const eng::Vertex &bl = v[0], &br = v[1], &tl = v[2], &tr = v[3];
    if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x)
        return false;
    if (bl.u != 0 || tl.u != 0 || br.u != 1 || tr.u != 1 || tl.v != 0 || tr.v != 0 || bl.v != 1 || br.v != 1)
        return false;
    for (const eng::Vertex* o : {&br, &tl, &tr})
        if (o->r != bl.r || o->g != bl.g || o->b != bl.b || o->a != bl.a)
            return false;
    int x0, y0, x1, y1, texW = 0, texH = 0;
    if (!wholePixel(tl.x, x0) || !wholePixel(tl.y, y0) || !wholePixel(br.x, x1) || !wholePixel(br.y, y1) ||
        x0 < 0 || y0 < 0 || x1 <= x0 || y1 <= y0 || x1 > m_surface->w || y1 > m_surface->h)
        return false;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0 || (x1 - x0 == texW && y1 - y0 == texH))
        return false;
    const int w = x1 - x0, h = y1 - y0;
    SDL_RenderFlush(m_renderer); // what SDL has queued lands first
    auto kept = std::find_if(m_stretched.begin(), m_stretched.end(), [&](const Stretched& s) {
        return s.texture == texture && s.surface->w == w && s.surface->h == h;
    });
    if (kept == m_stretched.end()) {
        void* texels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(tex, nullptr, &texels, &pitch) != 0)
            return false;
        SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormatFrom(texels, texW, texH, 32, pitch, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* converted =
            picture ? SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(picture);
        SDL_UnlockTexture(tex);
        SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        const bool made =
            converted && stretched && SDL_SoftStretchLinear(converted, nullptr, stretched, nullptr) == 0;
        SDL_FreeSurface(converted);
        if (!made) {
            SDL_FreeSurface(stretched);
            return false;
        }
        // A few sizes at a time: a picture that keeps changing size is stretched anew.
        if (m_stretched.size() >= 4) {
            SDL_FreeSurface(m_stretched.front().surface);
            m_stretched.erase(m_stretched.begin());
        }
        m_stretched.push_back({texture, stretched});
        kept = m_stretched.end() - 1;
    }
    SDL_Surface* stretched = kept->surface;
    if (mode == SDL_BLENDMODE_MOD) {
        // Modulated, the blit's sums are our loops' (the texels' bytes
        // reordered as the loops read them, once).
        if (stretched->format->format != SDL_PIXELFORMAT_RGBA32) {
            SDL_Surface* bytes = SDL_ConvertSurfaceFormat(stretched, SDL_PIXELFORMAT_RGBA32, 0);
            if (!bytes)
                return false;
            SDL_FreeSurface(stretched);
            kept->surface = stretched = bytes;
        }
        SurfaceBlender::blend(SurfaceBlender::Mode::Modulate, {bl.r, bl.g, bl.b, bl.a},
                              static_cast<const uint8_t*>(stretched->pixels), stretched->pitch,
                              static_cast<uint8_t*>(m_surface->pixels) +
                                  static_cast<ptrdiff_t>(y0) * m_surface->pitch + x0 * 4,
                              m_surface->pitch, w, h);
        return true;
    }
    if (stretched->format->format != SDL_PIXELFORMAT_ARGB8888)
        return false; // kept for modulating
    SDL_SetSurfaceBlendMode(stretched, static_cast<SDL_BlendMode>(mode));
    SDL_SetSurfaceColorMod(stretched, bl.r, bl.g, bl.b);
    SDL_SetSurfaceAlphaMod(stretched, bl.a);
    SDL_Rect at{x0, y0, w, h};
    return SDL_BlitSurface(stretched, nullptr, m_surface, &at) == 0;
}

// Asks SDL on each call, so a resize during a frame shows at once; the size stored at the last
// beginFrame is just the starting value.
int SdlRenderDevice::width() const {
    int w = m_outW, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return w;
}

int SdlRenderDevice::height() const {
    int w = 0, h = m_outH;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

void SdlRenderDevice::beginFrame(eng::Color4 clear) {
    // fillRect compares against this stored size to tell whether a fill covers the whole output.
    SDL_GetRendererOutputSize(m_renderer, &m_outW, &m_outH);
    m_clip.reset();
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Offscreen the clear waits for the first drawing: a fill over the whole
    // output makes it needless.
    m_pendingClear = clear;
    if (!isOffscreen() || !m_ownBlending)
        clearNow();
}

// Does the clear that beginFrame left pending, at most once a frame, since the pending colour is
// dropped before the clear is issued. With nothing pending it costs only the test.
void SdlRenderDevice::clearNow() {
    if (!m_pendingClear)
        return;
    const eng::Color4 clear = *m_pendingClear;
    m_pendingClear.reset();
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(m_renderer);
}

void SdlRenderDevice::setClip(const eng::Rect* px) {
    if (!px) {
        m_clip.reset();
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // Whole pixels, as a scissor would cut.
    int x0 = static_cast<int>(std::lround(px->minX())), y0 = static_cast<int>(std::lround(px->minY()));
    // Edges are rounded, not sizes, so two clips that share an edge still meet. From 10.4 to 20.6
    // becomes 10 to 21, 11 pixels wide; a reversed rectangle becomes empty and cuts everything
    // away.
    int x1 = static_cast<int>(std::lround(px->maxX())), y1 = static_cast<int>(std::lround(px->maxY()));
    SDL_Rect r{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    // SDL is not told of the clip in this case: drawTriangles and fillRect read m_clip and cut for
    // themselves. Otherwise m_clip stays empty and SDL does the cutting.
    if (m_cutTriangles) {
        m_clip = eng::Rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                           static_cast<float>(r.h));
        return;
    }
    SDL_RenderSetClipRect(m_renderer, &r);
}

// Tries the built-in modes first, so composing is left for the pairs SDL has no name for. The
// result is an int because the header does not include SDL.
int SdlRenderDevice::blendModeFor(eng::BlendFunc b) const {
    using F = eng::BlendFactor;
    if (b == eng::BlendFunc::opaque())
        return SDL_BLENDMODE_NONE;
    if (b == eng::BlendFunc::normal())
        return SDL_BLENDMODE_BLEND;
    if (b == eng::BlendFunc::alphaAdditive())
        return SDL_BLENDMODE_ADD;
    if (b == eng::BlendFunc::multiply())
        return SDL_BLENDMODE_MUL;
    // Built in everywhere, so the software renderer (which takes no composed
    // mode) darkens with it too instead of falling back to a plain blend.
    if (b == eng::BlendFunc::modulate())
        return SDL_BLENDMODE_MOD;
    if (m_customBlend)
        return compose(b);
    // The nearest built-in mode: a pair that keeps the whole target, such as (one, one), still
    // brightens, and the rest blend by source alpha.
    return b.dst == F::One ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

void SdlRenderDevice::drawTriangles(int texture, eng::BlendFunc blend, const eng::Vertex* vertices,
                                    int vertexCount, const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0)
        return;
    clearNow();
    SDL_Texture* tex = m_white;
    if (texture) {
        auto it = m_textures.find(texture);
        if (it == m_textures.end())
            return;
        tex = it->second;
    } else if (!tex) {
        makeWhite();
        if (!(tex = m_white))
            return;
    }
    const int mode = blendModeFor(blend);
    if (texture && (blendCopiesOurselves(texture, tex, mode, vertices, vertexCount, indices, indexCount) ||
                    stretchesOnce(texture, tex, mode, vertices, vertexCount, indices, indexCount)))
        return;
    SDL_SetTextureBlendMode(tex, static_cast<SDL_BlendMode>(mode));

    if (m_clip) {
        int texW = 0, texH = 0;
        if (texture)
            SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
        TriangleClipper::clipQuads(vertices, indices, indexCount, m_clip->minX(), m_clip->minY(),
                                   m_clip->maxX(), m_clip->maxY(), texW, texH, m_cutVertices, m_cutIndices);
        if (m_cutIndices.empty())
            return;
        vertices = m_cutVertices.data();
        vertexCount = static_cast<int>(m_cutVertices.size());
        indices = m_cutIndices.data();
        indexCount = static_cast<int>(m_cutIndices.size());
    }

    // With a source factor of one the vertex alpha never reaches the colour,
    // so a fading additive sprite would not fade: fold the alpha into the
    // colour, as the built-in modes of the software path do themselves.
    if (m_customBlend && blend.src == eng::BlendFactor::One) {
        m_fadedVertices.assign(vertices, vertices + vertexCount);
        for (auto& v : m_fadedVertices) {
            v.r = static_cast<uint8_t>(v.r * v.a / 255);
            v.g = static_cast<uint8_t>(v.g * v.a / 255);
            v.b = static_cast<uint8_t>(v.b * v.a / 255);
        }
        vertices = m_fadedVertices.data();
    }

    // eng::Vertex keeps r, g, b, a bytes in SDL_Color's order, so the
    // vertices go to SDL as they are.
    static_assert(offsetof(eng::Vertex, g) == offsetof(eng::Vertex, r) + 1 &&
                  offsetof(eng::Vertex, a) == offsetof(eng::Vertex, r) + 3);
    const int stride = sizeof(eng::Vertex);
    SDL_RenderGeometryRaw(m_renderer, tex, &vertices[0].x, stride,
                          reinterpret_cast<const SDL_Color*>(&vertices[0].r), stride, &vertices[0].u, stride,
                          vertexCount, indices, indexCount, sizeof(int));
}

bool SdlRenderDevice::blendCopiesOurselves(int texture, SDL_Texture* tex, int mode, const eng::Vertex* v,
                                           int vertexCount, const int* idx, int indexCount) {
    using Mode = SurfaceBlender::Mode;
    Mode ours;
    if (mode == SDL_BLENDMODE_NONE)
        ours = Mode::Copy;
    else if (mode == SDL_BLENDMODE_BLEND)
        ours = Mode::Blend;
    else if (mode == SDL_BLENDMODE_ADD)
        ours = Mode::Add;
    else if (mode == SDL_BLENDMODE_MUL)
        ours = Mode::Multiply;
    else if (mode == SDL_BLENDMODE_MOD)
        ours = Mode::Modulate;
    else
        return false;
    if (!blendsOurselves() || indexCount % 6 != 0)
        return false;
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0)
        return false;

    // Every quad must be an upright, unmirrored picture on whole pixels and
    // texels, one texel to a pixel, of one colour; else SDL draws the batch.
    m_copies.clear();
    for (int q = 0; q < indexCount; q += 6) {
        const int b = idx[q];
        if (b < 0 || b + 3 >= vertexCount || idx[q + 1] != b + 1 || idx[q + 2] != b + 2 ||
            idx[q + 3] != b + 2 || idx[q + 4] != b + 1 || idx[q + 5] != b + 3)
            return false;
        const eng::Vertex &bl = v[b], &br = v[b + 1], &tl = v[b + 2], &tr = v[b + 3];
        if (bl.y != br.y || tl.y != tr.y || bl.x != tl.x || br.x != tr.x || bl.u != tl.u || br.u != tr.u ||
            bl.v != br.v || tl.v != tr.v)
            return false;
        int x0, y0, x1, y1, u0, v0, u1, v1;
        if (!wholePixel(bl.x, x0) || !wholePixel(tl.y, y0) || !wholePixel(br.x, x1) ||
            !wholePixel(bl.y, y1) || !wholeTexel(bl.u, texW, u0) || !wholeTexel(tl.v, texH, v0) ||
            !wholeTexel(br.u, texW, u1) || !wholeTexel(bl.v, texH, v1))
            return false;
        if (x1 <= x0 || y1 <= y0 || u1 - u0 != x1 - x0 || v1 - v0 != y1 - y0 || u0 < 0 || v0 < 0 ||
            u1 > texW || v1 > texH)
            return false;
        const eng::Color4 c{bl.r, bl.g, bl.b, bl.a};
        for (const eng::Vertex* o : {&br, &tl, &tr})
            if (o->r != c.r || o->g != c.g || o->b != c.b || o->a != c.a)
                return false;
        m_copies.push_back({u0, v0, x0, y0, x1 - x0, y1 - y0, c});
    }

    void* texels = nullptr;
    int texPitch = 0;
    SDL_RenderFlush(m_renderer); // what SDL has queued lands first
    if (SDL_LockTexture(tex, nullptr, &texels, &texPitch) != 0)
        return false;
    // Cut to the output and the clip, as SDL cuts a copy.
    int cx0 = 0, cy0 = 0, cx1 = m_surface->w, cy1 = m_surface->h;
    if (m_clip) {
        cx0 = std::max(cx0, static_cast<int>(m_clip->minX()));
        cy0 = std::max(cy0, static_cast<int>(m_clip->minY()));
        cx1 = std::min(cx1, static_cast<int>(m_clip->maxX()));
        cy1 = std::min(cy1, static_cast<int>(m_clip->maxY()));
    }
    // Clear texels change nothing when blended, added or multiplied: only the
    // runs between them are drawn (found at the picture's first such copy).
    static const TexelRuns whole;
    const TexelRuns* drawn = &whole;
    if (ours != Mode::Copy && ours != Mode::Modulate) {
        auto runs = m_clearRuns.find(texture);
        if (runs == m_clearRuns.end())
            runs = m_clearRuns
                       .emplace(texture, TexelRuns(static_cast<const uint8_t*>(texels), texPitch, texW, texH))
                       .first;
        drawn = &runs->second;
    }
    auto* target = static_cast<uint8_t*>(m_surface->pixels);
    const int pitch = m_surface->pitch;
    for (const Copy& c : m_copies) {
        const int x0 = std::max(c.dstX, cx0), y0 = std::max(c.dstY, cy0);
        const int x1 = std::min(c.dstX + c.width, cx1), y1 = std::min(c.dstY + c.height, cy1);
        if (x1 <= x0 || y1 <= y0)
            continue;
        const SurfaceBlender::Tint tint{c.tint.r, c.tint.g, c.tint.b, c.tint.a};
        const int dx = c.srcX - c.dstX, dy = c.srcY - c.dstY; // texel = pixel + (dx, dy)
        for (int y = y0; y < y1; ++y) {
            const uint8_t* row =
                static_cast<const uint8_t*>(texels) + static_cast<ptrdiff_t>(y + dy) * texPitch;
            uint8_t* out = target + static_cast<ptrdiff_t>(y) * pitch;
            drawn->eachRun(y + dy, x0 + dx, x1 + dx, [&](int from, int to) {
                SurfaceBlender::blend(ours, tint, row + from * 4, texPitch, out + (from - dx) * 4, pitch,
                                      to - from, 1);
            });
        }
    }
    SDL_UnlockTexture(tex);
    return true;
}

bool SdlRenderDevice::blendsOurselves() const {
    return m_ownBlending && m_surface && m_cutTriangles &&
           m_surface->format->format == SDL_PIXELFORMAT_RGB888;
}

void SdlRenderDevice::fillRect(const eng::Rect& px, eng::Color4 c, eng::BlendFunc blend) {
    if (!(blend == eng::BlendFunc::opaque()) && !(blend == eng::BlendFunc::normal())) {
        eng::RenderDevice::fillRect(px, c, blend);
        return;
    }
    SDL_Rect r{static_cast<int>(px.minX()), static_cast<int>(px.minY()), static_cast<int>(px.size.width),
               static_cast<int>(px.size.height)};
    // Where the triangles would be cut, the rectangle is cut the same way.
    if (m_clip) {
        const SDL_Rect clip{static_cast<int>(m_clip->minX()), static_cast<int>(m_clip->minY()),
                            static_cast<int>(m_clip->size.width), static_cast<int>(m_clip->size.height)};
        if (!SDL_IntersectRect(&r, &clip, &r))
            return;
    }
    if (m_pendingClear && blend == eng::BlendFunc::opaque() && r.x <= 0 && r.y <= 0 && r.x + r.w >= m_outW &&
        r.y + r.h >= m_outH)
        m_pendingClear.reset();
    clearNow();
    // A translucent fill (a shade over the screen) is blended by our loops:
    // SDL's own goes pixel by pixel several times slower.
    if (blend == eng::BlendFunc::normal() && blendsOurselves()) {
        const SDL_Rect all{0, 0, m_surface->w, m_surface->h};
        if (!SDL_IntersectRect(&r, &all, &r) || c.a == 0)
            return;
        SDL_RenderFlush(m_renderer); // what SDL has queued lands first
        auto* at = static_cast<uint8_t*>(m_surface->pixels) + static_cast<ptrdiff_t>(r.y) * m_surface->pitch +
                   static_cast<ptrdiff_t>(r.x) * 4;
        SurfaceBlender::fill({c.r, c.g, c.b, c.a}, at, m_surface->pitch, r.w, r.h);
        return;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, static_cast<SDL_BlendMode>(blendModeFor(blend)));
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(m_renderer, &r);
}

int SdlRenderDevice::keepFrame() {
    if (!isOffscreen())
        return keepWindowFrame();
    if (!m_surface || SDL_MUSTLOCK(m_surface))
        return 0;
    clearNow();
    SDL_RenderFlush(m_renderer);
    const auto* pixels = static_cast<const uint8_t*>(m_surface->pixels);
    m_keptFrame.assign(pixels, pixels + static_cast<size_t>(m_surface->pitch) * m_surface->h);
    m_keptW = m_surface->w;
    m_keptH = m_surface->h;
    return ++m_keptNumber;
}

// In a window the frame so far is read back once and kept as a texture; it
// is put back by one unblended copy of the output's size, the cheapest full
// frame the renderer draws. Reading back is slow, but happens only when the
// static part changes.
int SdlRenderDevice::keepWindowFrame() {
    const ClipKeeper clip(m_renderer); // reading back lifts it
    int w = 0, h = 0;
    if (!readPixels(m_keptFrame, w, h))
        return 0;
    if (m_keptTexture && (w != m_keptW || h != m_keptH)) {
        SDL_DestroyTexture(m_keptTexture);
        m_keptTexture = nullptr;
    }
    if (!m_keptTexture) {
        m_keptTexture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!m_keptTexture)
            return 0;
        SDL_SetTextureBlendMode(m_keptTexture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_keptTexture, SDL_ScaleModeNearest);
    }
    const bool kept = SDL_UpdateTexture(m_keptTexture, nullptr, m_keptFrame.data(), w * 4) == 0;
    m_keptFrame.clear();
    m_keptFrame.shrink_to_fit();
    if (!kept)
        return 0;
    m_keptW = w;
    m_keptH = h;
    return ++m_keptNumber;
}

bool SdlRenderDevice::restoreFrame(int kept) {
    if (!isOffscreen()) {
        int w = 0, h = 0;
        if (kept != m_keptNumber || !m_keptTexture || SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 ||
            w != m_keptW || h != m_keptH)
            return false;
        m_pendingClear.reset();
        const ClipKeeper clip(m_renderer);
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return SDL_RenderCopy(m_renderer, m_keptTexture, nullptr, nullptr) == 0;
    }
    if (kept != m_keptNumber || m_keptFrame.empty() || !m_surface || m_surface->w != m_keptW ||
        m_surface->h != m_keptH)
        return false;
    SDL_RenderFlush(m_renderer);
    std::memcpy(m_surface->pixels, m_keptFrame.data(), m_keptFrame.size());
    m_pendingClear.reset(); // the kept frame was cleared
    return true;
}

void SdlRenderDevice::endFrame() {
    // A frame in which nothing was drawn still has to show its clear colour.
    clearNow();
    if (isOffscreen()) {
        // SDL queues its drawing; the flush brings it into the surface, as there is no present
        // offscreen.
        SDL_RenderFlush(m_renderer);
        return;
    }
    if (m_captureNext) {
        // Reset before the read, so one request leads to one attempt. If that fails, the emptied
        // buffer makes capture() read the output directly.
        m_captureNext = false;
        if (!readPixels(m_captured, m_capturedW, m_capturedH))
            m_captured.clear();
    }
    SDL_RenderPresent(m_renderer);
}

bool SdlRenderDevice::capture(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!isOffscreen() && !m_captured.empty()) {
        // A kept frame is handed out once by moving it; the clear then makes sure the buffer
        // counts as empty, so the next call reads the renderer.
        rgba = std::move(m_captured);
        m_captured.clear();
        width = m_capturedW;
        height = m_capturedH;
        return true;
    }
    return readPixels(rgba, width, height);
}

// Reads the current output as packed RGBA rows. The sizes are set only on success, but the buffer
// may already have been resized when the read fails.
bool SdlRenderDevice::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    clearNow();
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return false;
    rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // SDL's clip stays off afterwards, while m_clip is left as it was.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        eng::log("Cannot read the frame back: %s", SDL_GetError());
        return false;
    }
    width = w;
    height = h;
    return true;
}

} // namespace sdl
