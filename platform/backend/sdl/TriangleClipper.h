#pragma once
// Cuts triangles to an axis-aligned rectangle on the CPU, interpolating
// texture coordinates and colours. The software renderer needs it: its
// clipped copies of scaled textures come out empty.
#include <vector>

#include "engine/RenderDevice.h"

namespace sdl {

class TriangleClipper {
  public:
    // The part of each triangle inside [x0, x1] × [y0, y1] (pixels), as a
    // fresh indexed list in `outVertices` / `outIndices` (both replaced).
    static void clip(const eng::Vertex* vertices, const int* indices, int indexCount, float x0, float y0,
                     float x1, float y1, std::vector<eng::Vertex>& outVertices, std::vector<int>& outIndices);
    // The same, but a quad (six indices b, b+1, b+2, b+2, b+1, b+3) lying
    // wholly inside stays one quad, as the renderer copies it like a picture
    // rather than filling two triangles; one wholly outside goes. An upright
    // quad of a texture of texW x texH texels is cut into quads on whole
    // texels (texW 0: into triangles, like any other shape).
    static void clipQuads(const eng::Vertex* vertices, const int* indices, int indexCount, float x0, float y0,
                          float x1, float y1, int texW, int texH, std::vector<eng::Vertex>& outVertices,
                          std::vector<int>& outIndices);
};

} // namespace sdl
