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

// One side of an upright quad cut to [c0, c1]: spans of pixels, each with
// the texel edges (whole texels) at its two ends. Where the cut falls inside
// a texel, that texel is squeezed into the part of it that shows, because
// the renderer copies whole texels only.
struct Span {
    float from, to;       // pixels
    float texFrom, texTo; // texel edges
};
std::vector<Span> spans(float p0, float p1, float t0, float t1, float c0, float c1) {
    if (p1 < p0) {
        std::swap(p0, p1);
        std::swap(t0, t1);
    }
    const float a = std::max(p0, c0), b = std::min(p1, c1);
    if (b <= a || p1 == p0)
        return {};
    auto texelAt = [&](float p) { return t0 + (t1 - t0) * (p - p0) / (p1 - p0); };
    auto pixelAt = [&](float t) { return p0 + (p1 - p0) * (t - t0) / (t1 - t0); };
    constexpr float eps = 1e-3f;
    const float ta = texelAt(a), tb = texelAt(b);
    const float dir = t1 >= t0 ? 1.0f : -1.0f;
    // The first and last whole texel edges from a to b.
    const float k0 = dir > 0 ? std::ceil(ta - eps) : std::floor(ta + eps);
    const float k1 = dir > 0 ? std::floor(tb + eps) : std::ceil(tb - eps);
    if (dir * (k1 - k0) < 0) { // within one texel
        const float k = dir > 0 ? std::floor(ta) : std::ceil(ta);
        return {{a, b, k, k + dir}};
    }
    std::vector<Span> out;
    if (std::fabs(ta - k0) > eps)
        out.push_back({a, pixelAt(k0), k0 - dir, k0});
    if (k0 != k1)
        out.push_back(
            {std::fabs(ta - k0) > eps ? pixelAt(k0) : a, std::fabs(tb - k1) > eps ? pixelAt(k1) : b, k0, k1});
    if (std::fabs(tb - k1) > eps)
        out.push_back({pixelAt(k1), b, k1, k1 + dir});
    return out;
}

// An upright quad (bottom-left, bottom-right, top-left, top-right) cut to
// the rectangle as quads on whole texels (one, or up to nine where the edges
// fall inside texels), appended to `out`. False for a quad without texels
// to go by (texW 0): it is left to the triangles.
bool cutUpright(const eng::Vertex* q, float x0, float y0, float x1, float y1, int texW, int texH,
                std::vector<eng::Vertex>& out) {
    if (texW <= 0 || texH <= 0)
        return false;
    const float w = static_cast<float>(texW), h = static_cast<float>(texH);
    // Across: from the first corner to the second; up: from the first to the third.
    const std::vector<Span> across = spans(q[0].x, q[1].x, q[0].u * w, q[1].u * w, x0, x1);
    const std::vector<Span> up = spans(q[0].y, q[2].y, q[0].v * h, q[2].v * h, y0, y1);
    const bool firstLeft = q[0].x <= q[1].x, firstLow = q[0].y <= q[2].y;
    auto along = [](float from, float to, float at) { return to == from ? 0.0f : (at - from) / (to - from); };
    for (const Span& sy : up)
        for (const Span& sx : across) {
            eng::Vertex piece[4];
            for (int k = 0; k < 4; ++k) {
                // Corners 0 and 2 lie on the first corner's side across, 0 and 1 on it up.
                const bool nearAcross = k == 0 || k == 2, nearUp = k == 0 || k == 1;
                const bool low = nearAcross == firstLeft, top = nearUp == firstLow;
                const float x = low ? sx.from : sx.to, y = top ? sy.from : sy.to;
                const float s = along(q[0].x, q[1].x, x), t = along(q[0].y, q[2].y, y);
                piece[k] = lerp(lerp(q[0], q[1], s), lerp(q[2], q[3], s), t);
                piece[k].x = x;
                piece[k].y = y;
                piece[k].u = low ? sx.texFrom : sx.texTo;
                piece[k].v = top ? sy.texFrom : sy.texTo;
            }
            // On texel edges, nudged off them so that the renderer, which
            // takes the top-left corner's texel and the span to the
            // bottom-right one with the fractions cut off (towards zero),
            // lands on whole texels: the top-left corner's coordinates up,
            // the other ones away from them; never past the texture's edges,
            // which it refuses (and which land exactly anyway).
            constexpr float e = 1e-3f;
            const float uFirst = piece[2].u, vFirst = piece[2].v, uOther = piece[1].u, vOther = piece[1].v;
            for (eng::Vertex& c : piece) {
                const bool firstU = c.u == uFirst, firstV = c.v == vFirst;
                c.u = std::clamp((c.u + (firstU || uOther > uFirst ? e : -e)) / w, 0.0f, 1.0f);
                c.v = std::clamp((c.v + (firstV || vOther > vFirst ? e : -e)) / h, 0.0f, 1.0f);
            }
            out.insert(out.end(), piece, piece + 4);
        }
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
            if (outside || inside) {
                if (inside) {
                    const int base = static_cast<int>(outVertices.size());
                    outVertices.insert(outVertices.end(), q, q + 4);
                    for (int k : {0, 1, 2, 2, 1, 3})
                        outIndices.push_back(base + k);
                }
                t += 6;
                continue;
            }
            const size_t before = outVertices.size();
            if (upright && cutUpright(q, x0, y0, x1, y1, texW, texH, outVertices)) {
                for (size_t base = before; base < outVertices.size(); base += 4)
                    for (int k : {0, 1, 2, 2, 1, 3})
                        outIndices.push_back(static_cast<int>(base) + k);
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
