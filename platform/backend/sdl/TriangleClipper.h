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
};

} // namespace sdl
