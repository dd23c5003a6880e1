#include "engine/RenderDevice.h"

namespace eng {

void RenderDevice::fillRect(const Rect& px, Color4 c, BlendFunc blend) {
    const Vertex v[4] = {{px.minX(), px.maxY(), 0, 1, c.r, c.g, c.b, c.a},
                         {px.maxX(), px.maxY(), 1, 1, c.r, c.g, c.b, c.a},
                         {px.minX(), px.minY(), 0, 0, c.r, c.g, c.b, c.a},
                         {px.maxX(), px.minY(), 1, 0, c.r, c.g, c.b, c.a}};
    const int quad[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(0, blend, v, 4, quad, 6);
}

} // namespace eng
