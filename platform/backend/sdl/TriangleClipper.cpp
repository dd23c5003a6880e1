#include "backend/sdl/TriangleClipper.h"

#include <array>
#include <cmath>

namespace sdl {

namespace {

eng::Vertex lerp(const eng::Vertex& a, const eng::Vertex& b, float t) {
    auto mix = [t](uint8_t p, uint8_t q) { return static_cast<uint8_t>(std::lround(p + (q - p) * t)); };
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
            mix(a.r, b.r),         mix(a.g, b.g),         mix(a.b, b.b),         mix(a.a, b.a)};
}

// A triangle cut by four half-planes has at most seven corners.
using Polygon = std::array<eng::Vertex, 8>;

// Keeps the side of one edge where dist(v) >= 0.
template <class Dist> int cutBy(const Polygon& in, int n, Polygon& out, Dist dist) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const eng::Vertex& a = in[i];
        const eng::Vertex& b = in[(i + 1) % n];
        float da = dist(a), db = dist(b);
        if (da >= 0)
            out[m++] = a;
        if ((da >= 0) != (db >= 0))
            out[m++] = lerp(a, b, da / (da - db));
    }
    return m;
}

} // namespace

void TriangleClipper::clip(const eng::Vertex* vertices, const int* indices, int indexCount, float x0,
                           float y0, float x1, float y1, std::vector<eng::Vertex>& outVertices,
                           std::vector<int>& outIndices) {
    outVertices.clear();
    outIndices.clear();
    for (int t = 0; t + 2 < indexCount; t += 3) {
        Polygon a, b;
        for (int k = 0; k < 3; ++k)
            a[k] = vertices[indices[t + k]];
        int n = 3;
        n = cutBy(a, n, b, [x0](const eng::Vertex& v) { return v.x - x0; });
        n = cutBy(b, n, a, [x1](const eng::Vertex& v) { return x1 - v.x; });
        n = cutBy(a, n, b, [y0](const eng::Vertex& v) { return v.y - y0; });
        n = cutBy(b, n, a, [y1](const eng::Vertex& v) { return y1 - v.y; });
        if (n < 3)
            continue;
        int base = static_cast<int>(outVertices.size());
        outVertices.insert(outVertices.end(), a.begin(), a.begin() + n);
        for (int k = 1; k + 1 < n; ++k) {
            outIndices.push_back(base);
            outIndices.push_back(base + k);
            outIndices.push_back(base + k + 1);
        }
    }
}

} // namespace sdl
