#pragma once
// Turns the nodes' quads into device batches: consecutive quads of one
// texture and blend function go to the device in one call. Quads arrive in
// design units; the view transform maps them to output pixels.
//
// Only what can change the frame reaches the device: a quad that is fully
// transparent under a blend that scales the source by its alpha is dropped,
// a solid rectangle on whole pixels becomes a fill (unblended when opaque),
// an opaque picture at full opacity is copied without blending, and what an
// unblended quad over the whole output hides is left out. The pixels come out
// the same as when every quad is drawn as given (setDrawEverything, which
// the tests compare against).
//
// The last static layer drawn (Node::setStaticLayer) ends the frame's static part: once
// that part has been drawn twice alike, the device keeps it (keepFrame), and
// while what it hands over stays the same, frame after frame, it is put
// back (restoreFrame) instead of drawn; the device calls are only gathered
// and compared. Devices that cannot keep a frame draw everything.
#include <cstddef>
#include <cstdint>
#include <optional>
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
    // Off, static layers are drawn every frame like the rest (the benchmark
    // compares).
    void setKeepStaticLayers(bool on) { m_keepStatic = on; }
    // A static layer of the frame has been drawn (Node::visit); the last one
    // ends the frame's static part.
    void endStaticLayer();
    // Frames whose static part was put back rather than drawn.
    int framesRestored() const { return m_restored; }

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
    // Every device call of the frame goes through these: hashed until the
    // static part ends, and held back while it may be put back.
    void sendTriangles(int texture, BlendFunc blend, const Vertex* v, int vertexCount, const int* idx,
                       int indexCount);
    // quads: how many of the frame's quads it draws (0 for the letterbox's bars).
    void sendFill(const Rect& px, Color4 color, BlendFunc blend, int quads = 1);
    void sendClip(const Rect* px);
    void hash(const void* bytes, size_t size);
    // The held calls [from, to) go to the device.
    void replay(size_t from, size_t to = SIZE_MAX);
    void dropHeld();
    // An unblended quad or fill over the whole output (no clip) leaves out
    // everything before it in the frame.
    void hideBeneath(const Rect& px, BlendFunc blend);

    struct HeldCall {
        enum Kind { Triangles, Fill, Clip, NoClip } kind = Triangles;
        int texture = 0;
        BlendFunc blend;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        Rect rect;
        Color4 color;
        int quads = 0;
    };
    HeldCall& nextHeld(HeldCall::Kind kind);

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

    // The static part: its hash so far, this frame; the last frame's; the kept one's.
    uint64_t m_hash = 0, m_lastHash = 0, m_keptHash = 0;
    bool m_inStaticPart = false; // hashing the calls: static parts are kept this frame
    // Where the frame's last static layer ended so far.
    struct StaticEnd {
        uint64_t hash;
        size_t held;
        std::optional<Rect> clip;
    };
    std::optional<StaticEnd> m_staticEnd;
    std::optional<Rect> m_sentClip; // the clip of the calls so far
    bool m_holding = false;         // calls held back until the frame's end (or its static part's)
    int m_kept = 0;                 // the device's number for the kept frame, 0: none
    bool m_deviceKeeps = true;
    bool m_keepStatic = true;
    std::vector<HeldCall> m_held; // the first m_heldCount are this frame's (their storage is reused)
    size_t m_heldCount = 0;
    int m_heldQuads = 0;
    int m_restored = 0;
};

} // namespace eng
