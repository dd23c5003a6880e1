#pragma once
// The look every asset shares: colours, the wall grid and the shadow metrics.
#include <cstdint>

namespace gen {

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1; // 0..1

    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

constexpr Rgba rgb(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}
constexpr Rgba grey(int g, double a = 1.0) {
    return rgb(g, g, g, a);
}

namespace style {

constexpr Rgba white = rgb(255, 255, 255);
constexpr Rgba red = rgb(255, 0, 0);   // what matters
constexpr Rgba green = rgb(0, 200, 0); // right
constexpr Rgba darkRed = rgb(200, 0, 0);
constexpr Rgba text = rgb(90, 90, 90);      // body text on white
constexpr Rgba ink = rgb(64, 64, 64);       // text printed on grey blocks
constexpr Rgba slot = rgb(236, 236, 236);   // recessed cells of the level grids
constexpr Rgba mortar = rgb(247, 247, 247); // the faint joints of the white wall
constexpr Rgba facebook = rgb(59, 89, 152);

// The wall: cells of 128 units, blocks leave a small gap between them.
constexpr int cell = 128;
constexpr int gap = 4;
constexpr int blockSpan(int cells) {
    return cells * cell - gap;
}

// Grid blocks whose name ends in "_s" carry a soft shadow in a margin this wide
// on every side, so the block's centre is where the layout puts it.
constexpr int blockShadowMargin = 10;
// Images whose size is in their name keep that size; their shadow lies inside.
constexpr int insetShadowMargin = 4;

} // namespace style
} // namespace gen
