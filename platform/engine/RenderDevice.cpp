/*
 * Builds two optional device operations out of the required ones, so a device works with
 * createTexture() and drawTriangles() alone.
 */
#include "engine/RenderDevice.h"

namespace eng {

int RenderDevice::createTextureFromRows(int width, int height, const RowFiller& fill) {
    if (width <= 0 || height <= 0)
        return 0;
    // Widened before multiplying: 30000 x 30000 x 4 bytes would overflow a 32-bit int.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!fill(rgba.data(), height))
        return 0;
    return createTexture(width, height, rgba.data());
}

void RenderDevice::fillRect(const Rect& px, Color4 c, BlendFunc blend) {
    const Vertex v[4] = {{px.minX(), px.maxY(), 0, 1, c.r, c.g, c.b, c.a},
                         {px.maxX(), px.maxY(), 1, 1, c.r, c.g, c.b, c.a},
                         {px.minX(), px.minY(), 0, 0, c.r, c.g, c.b, c.a},
                         {px.maxX(), px.minY(), 1, 0, c.r, c.g, c.b, c.a}};
    // Both triangles share the diagonal between corners 1 and 2.
    const int quad[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(0, blend, v, 4, quad, 6);
}

} // namespace eng
