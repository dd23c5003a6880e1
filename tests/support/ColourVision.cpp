/*
 * Converts 8-bit sRGB colours to linear light, passes them through a matrix for one kind of
 * dichromacy, and measures how far apart two results lie in CIELAB. distance() runs both colours
 * through simulate() and hands them to labDistance(), and leastDistance() and describe() are built
 * on distance(). Nothing is stored between calls, so a result depends on the arguments alone.
 */
#include "support/ColourVision.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace test {

namespace {

using Matrix = double[3][3];

// Machado, Oliveira and Fernandes 2009, severity 1.0, for linear RGB.
constexpr Matrix kProtanMatrix = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
// Each row sums to 1 within rounding, here and in the other two matrices, so greys come out
// unchanged: 0.367322 + 0.860646 - 0.227968 = 1.
constexpr Matrix kDeutanMatrix = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr Matrix kTritanMatrix = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

double toLinear(uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

uint8_t fromLinear(double v) {
    // The matrices have negative entries and entries above 1, so this clamp is needed: pure blue
    // gives a protan red of -0.204868, which would wrap in the cast instead of ending at 0.
    v = std::clamp(v, 0.0, 1.0);
    const double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(s * 255));
}

struct Lab {
    double l, a, b;
};

Lab toLab(eng::Color3 c) {
    const double r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    // Black takes the straight branch: f = 4/29, so l = 116 * 4/29 - 16 = 0.
    auto f = [](double t) {
        constexpr double d = 6.0 / 29;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29;
    };
    const double fx = f(x / 0.95047), fy = f(y / 1.0), fz = f(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

} // namespace

eng::Color3 ColourVision::simulate(eng::Color3 c, Kind kind) {
    if (kind == kCommon)
        return c;
    const Matrix& m = kind == kProtan ? kProtanMatrix : kind == kDeutan ? kDeutanMatrix : kTritanMatrix;
    const double in[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    uint8_t out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = fromLinear(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]);
    return {out[0], out[1], out[2]};
}

double ColourVision::labDistance(eng::Color3 a, eng::Color3 b) {
    const Lab p = toLab(a), q = toLab(b);
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

double ColourVision::distance(eng::Color3 a, eng::Color3 b, Kind kind) {
    return labDistance(simulate(a, kind), simulate(b, kind));
}

double ColourVision::leastDistance(eng::Color3 a, eng::Color3 b) {
    // Larger than the distance between any two 8-bit colours, so the first kind replaces it.
    double least = 1e9;
    for (Kind k : kDichromacies)
        least = std::min(least, distance(a, b, k));
    return least;
}

std::string ColourVision::describe(eng::Color3 a, eng::Color3 b) {
    return eng::format(
        "(%d, %d, %d) against (%d, %d, %d): common %.1f, protan %.1f, deutan %.1f, tritan %.1f", a.r, a.g,
        a.b, b.r, b.g, b.b, distance(a, b, kCommon), distance(a, b, kProtan), distance(a, b, kDeutan),
        distance(a, b, kTritan));
}

} // namespace test
