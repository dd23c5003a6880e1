#include "backend/sdl/TriangleClipper.h"

#include <algorithm>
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

// An upright quad (bottom-left, bottom-right, top-left, top-right) cut to
// the rectangle: still four corners, its texture and colours following.
// False when the cut does not run along whole texels: the renderer takes
// whole texels only, so such a cut is left to the triangles.
bool cutUpright(eng::Vertex* q, float x0, float y0, float x1, float y1, int texW, int texH) {
    if (texW <= 0 || texH <= 0)
        return false;
    const eng::Vertex bl = q[0], br = q[1], tl = q[2], tr = q[3];
    auto along = [](float from, float to, float at) { return to == from ? 0.0f : (at - from) / (to - from); };
    const float left = std::clamp(std::min(bl.x, br.x), x0, x1),
                right = std::clamp(std::max(bl.x, br.x), x0, x1);
    const float top = std::clamp(std::min(bl.y, tl.y), y0, y1),
                bottom = std::clamp(std::max(bl.y, tl.y), y0, y1);
    eng::Vertex cut[4];
    for (int k = 0; k < 4; ++k) {
        const float x = (q[k].x == std::min(bl.x, br.x)) ? left : right;
        const float y = (q[k].y == std::min(bl.y, tl.y)) ? top : bottom;
        const float s = along(bl.x, br.x, x), t = along(bl.y, tl.y, y);
        cut[k] = lerp(lerp(bl, br, s), lerp(tl, tr, s), t);
        cut[k].x = x;
        cut[k].y = y;
        // On a texel edge, nudged a little inwards of rounding so the
        // renderer, which cuts the fraction off, lands on that texel.
        const float u = cut[k].u * static_cast<float>(texW), v = cut[k].v * static_cast<float>(texH);
        if (std::fabs(u - std::round(u)) > 1e-3f || std::fabs(v - std::round(v)) > 1e-3f)
            return false;
        cut[k].u = (std::round(u) + 1e-3f) / static_cast<float>(texW);
        cut[k].v = (std::round(v) + 1e-3f) / static_cast<float>(texH);
    }
    std::copy(cut, cut + 4, q);
    return true;
}

bool isQuad(const int* q) {
    const int b = q[0];
    return q[1] == b + 1 && q[2] == b + 2 && q[3] == b + 2 && q[4] == b + 1 && q[5] == b + 3;
}

} // namespace

void TriangleClipper::clipQuads(const eng::Vertex* vertices, const int* indices, int indexCount, float x0,
                                float y0, float x1, float y1, int texW, int texH,
                                std::vector<eng::Vertex>& outVertices, std::vector<int>& outIndices) {
    outVertices.clear();
    outIndices.clear();
    std::vector<eng::Vertex> cutVertices;
    std::vector<int> cutIndices;
    int t = 0;
    while (t + 2 < indexCount) {
        if (t + 5 < indexCount && isQuad(indices + t)) {
            const eng::Vertex* q = vertices + indices[t];
            bool inside = true, outside = false;
            float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
            for (int k = 0; k < 4; ++k) {
                inside = inside && q[k].x >= x0 && q[k].x <= x1 && q[k].y >= y0 && q[k].y <= y1;
                minX = std::min(minX, q[k].x);
                maxX = std::max(maxX, q[k].x);
                minY = std::min(minY, q[k].y);
                maxY = std::max(maxY, q[k].y);
            }
            outside = maxX <= x0 || minX >= x1 || maxY <= y0 || minY >= y1;
            const bool upright = q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x;
            eng::Vertex kept[4] = {q[0], q[1], q[2], q[3]};
            if (outside || inside || (upright && cutUpright(kept, x0, y0, x1, y1, texW, texH))) {
                if (!outside) {
                    const int base = static_cast<int>(outVertices.size());
                    outVertices.insert(outVertices.end(), kept, kept + 4);
                    for (int k : {0, 1, 2, 2, 1, 3})
                        outIndices.push_back(base + k);
                }
                t += 6;
                continue;
            }
        }
        // Cut by the plain clipper, one triangle at a time.
        clip(vertices, indices + t, 3, x0, y0, x1, y1, cutVertices, cutIndices);
        const int base = static_cast<int>(outVertices.size());
        outVertices.insert(outVertices.end(), cutVertices.begin(), cutVertices.end());
        for (int i : cutIndices)
            outIndices.push_back(base + i);
        t += 3;
    }
}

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
