#pragma once
// Turns the nodes' quads into device batches: consecutive quads of one
// texture and blend function go to the device in one call. Quads arrive in
// design units; the view transform maps them to output pixels.
//
// Only what can change the frame reaches the device: a quad that is fully
// transparent under a blend that scales the source by its alpha is dropped,
// a solid rectangle on whole pixels becomes a fill (unblended when opaque),
// and an opaque picture at full opacity is copied without blending. The pixels come out
// the same as when every quad is drawn as given (setDrawEverything, which
// the tests compare against).
#include <vector>

#include "engine/RenderDevice.h"
#include "engine/Types.h"

namespace eng {

class Texture;

class Renderer {
  public:
    explicit Renderer(RenderDevice& device) : m_device(device) {}

    RenderDevice& device() { return m_device; }
    // Design units → output pixels (top-left origin).
    void setViewTransform(const Affine& t) { m_view = t; }
    const Affine& viewTransform() const { return m_view; }
    // Every quad goes to the device as given, with its own blend function.
    void setDrawEverything(bool on) { m_drawEverything = on; }
    bool drawsEverything() const { return m_drawEverything; }

    void beginFrame(Color4 clear);
    void endFrame();

    // corners: bottom-left, bottom-right, top-left, top-right in world design
    // units; uv the same order (0..1, v down). texture may be null (solid).
    void drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Color4 colors[4],
                  BlendFunc blend);
    // opaqueTexels: every texel the uv rectangle covers is opaque, though
    // the texture as a whole need not be (a picture in a sheet).
    void drawQuad(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], Color4 color, BlendFunc blend,
                  bool opaqueTexels = false);

    // Clipping to a world-space rectangle (nested clips intersect).
    void pushClip(const Rect& world);
    void popClip();
    // Paints everything outside the world-space rectangle (cut at whole
    // pixels) in one opaque colour: the bars around a letterboxed frame.
    void coverOutside(const Rect& world, Color4 color);

    int drawCalls() const { return m_drawCalls; }
    // Quads handed to the device (fills included) and quads left out.
    int quadsDrawn() const { return m_quads; }
    int quadsSkipped() const { return m_skipped; }

  private:
    void draw(Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Color4 colors[4],
              BlendFunc blend, bool opaqueTexels);
    void flush();
    void applyClip();

    RenderDevice& m_device;
    Affine m_view;
    bool m_drawEverything = false;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    int m_texture = 0;
    BlendFunc m_blend;
    std::vector<Rect> m_clips;
    int m_drawCalls = 0;
    int m_quads = 0;
    int m_skipped = 0;
};

} // namespace eng
