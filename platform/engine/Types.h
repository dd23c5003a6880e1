/*
 * Does the arithmetic for placing, clipping and tinting what is drawn. A Rect is a Vec2 corner
 * plus a Size, and its edge getters carry the containment and overlap tests; an Affine maps
 * points, chains with another and inverts. Nothing here allocates or shares state. Where a type
 * has operator==, it compares field by field with exact float equality, so results that differ by
 * rounding are unequal. Default values are neutral: zero points and sizes, opaque white, the
 * identity transform.
 */
#pragma once
// Small value types: points, sizes, rectangles, colours, blend functions and
// 2D affine transforms. Design units, origin bottom left, angles in degrees
// (positive turns clockwise on screen).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// The size is stored as given. With a negative width maxX() falls below minX(), and contains() is
// then false for every point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    // Edges included.
    bool contains(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    // Touching edges count as meeting: (0,0,10,10) and (10,0,5,5) intersect, although
    // intersection() gives them a width of 0.
    bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // The part both cover; of no size (at the nearer corner) when they miss.
    Rect intersection(const Rect& o) const {
        const float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        const float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        // For (0,0,10,10) and (20,0,5,5), x0 is 20 and x1 is 10; the clamp turns the -10 into a
        // width of 0, so no negative size gets out.
        return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3() = default;
    constexpr Color3(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3&) const = default;
};

struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4() = default;
    constexpr Color4(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4&) const = default;
};

enum class BlendFactor : uint8_t {
    Zero,
    One,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    SrcColor
};

// The result is the source colour times src plus the colour beneath times dst.
struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;

    static constexpr BlendFunc normal() { return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {BlendFactor::One, BlendFactor::One}; }
    // Unlike additive(), the source fades with its alpha before it is added.
    static constexpr BlendFunc alphaAdditive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    static constexpr BlendFunc multiply() { return {BlendFactor::DstColor, BlendFactor::OneMinusSrcAlpha}; }
    // What lies beneath scaled by the source colour; the source's alpha plays no part.
    static constexpr BlendFunc modulate() { return {BlendFactor::DstColor, BlendFactor::Zero}; }
    // For colours already multiplied by their alpha; SrcAlpha here would apply it twice and darken
    // soft edges.
    static constexpr BlendFunc premultiplied() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    // No blending: the source replaces what lies beneath.
    static constexpr BlendFunc opaque() { return {BlendFactor::One, BlendFactor::Zero}; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * o: apply o first, then this.
    Affine operator*(const Affine& o) const {
        // Order matters: translate(10,0) * scale(2,2) sends (1,1) to (12,2), the reverse product
        // sends it to (22,2).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; callers get the identity and no
        // other sign of it.
        if (det == 0)
            return {};
        float id = 1.0f / det;
        // The last two terms undo the translation through the inverted matrix: scale 2 with tx 10
        // gives scale 0.5 with tx -5, so 14 maps back to 2.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise on screen for positive degrees.
    static Affine rotate(float degrees) {
        // With y pointing up this matrix turns counterclockwise, hence the minus: rotate(90) takes
        // (0,1) to (1,0), up to right.
        float r = -degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

Rect transformRect(const Rect& r, const Affine& t);

} // namespace eng
