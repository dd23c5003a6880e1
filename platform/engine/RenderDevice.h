#pragma once
// What a platform must offer for drawing: textures and batches of textured,
// coloured triangles with a blend function. Positions are output pixels with
// the origin at the top left.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Types.h"

namespace eng {

struct Vertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

class RenderDevice {
  public:
    virtual ~RenderDevice() = default;

    // Straight-alpha RGBA8 pixels, rows top first. Returns an id > 0, or 0.
    virtual int createTexture(int width, int height, const uint8_t* rgba) = 0;
    virtual void destroyTexture(int id) = 0;
    // Fills the next `count` rows of a texture being made (width * 4 bytes a
    // row, as createTexture takes them); false gives the texture up.
    using RowFiller = std::function<bool(uint8_t* rgba, int count)>;
    // A texture whose rows arrive a band at a time, so a picture need not be
    // whole in memory beside the device's copy. Returns an id > 0, or 0 (also
    // when `fill` fails). The default gathers every row and calls
    // createTexture; devices that can take a band at a time override it.
    virtual int createTextureFromRows(int width, int height, const RowFiller& fill);

    // Output size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void beginFrame(Color4 clear) = 0;
    // nullptr: no clipping. The rectangle is in output pixels, top-left origin.
    virtual void setClip(const Rect* pixels) = 0;
    // texture 0 draws untextured (vertex colour only).
    virtual void drawTriangles(int texture, BlendFunc blend, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // A solid axis-aligned rectangle in output pixels (whole pixels). The
    // renderer asks for it only where it covers what two triangles would;
    // devices with a faster way to fill override it.
    virtual void fillRect(const Rect& pixels, Color4 color, BlendFunc blend);
    // Keeps a copy of the frame as drawn so far (its clear included) and
    // returns its number, or 0 where the device cannot (the default); one
    // copy is kept at a time. restoreFrame puts the copy of that number back.
    virtual int keepFrame() { return 0; }
    virtual bool restoreFrame(int /*kept*/) { return false; }
    virtual void endFrame() = 0;
    // The last finished frame as RGBA8, rows top first.
    virtual bool capture(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};

} // namespace eng
