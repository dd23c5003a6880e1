// Our blending loops against SDL's software renderer copying the same
// picture onto the same kind of target: for each mode every source colour
// against every source alpha and every target value, untinted and under
// tints; then every colour and alpha under every tint value; and a
// translucent fill over every target value.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "backend/sdl/SurfaceBlender.h"

namespace {

using sdl::SurfaceBlender;

// One step for each value of a byte, so a single picture holds every pairing of red with alpha.
constexpr int kSide = 256;

struct Case {
    const char* name;
    SDL_BlendMode sdl;
    SurfaceBlender::Mode ours;
};

// The software renderer draws straight into the surface, so SDL's result can be read from its
// pixels without a separate read-back. The texture's blend mode is set once, from the test's
// parameter.
class SurfaceBlenderMatchesSdl : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_TRUE(surface);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(renderer);
        // This format means the bytes r, g, b, a in memory order on any machine, the layout in
        // which the texels are written.
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        ASSERT_TRUE(texture);
        SDL_SetTextureBlendMode(texture, GetParam().sdl);
    }
    // Googletest calls this even when SetUp failed part way, hence the null checks. The texture
    // goes before its renderer, and the surface last because the renderer draws into it.
    void TearDown() override {
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }

    // Texel (x, y): red x, green 255 - x, blue mixed, alpha y.
    void useTexels() {
        texels.resize(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Texel (200, 100) is red 200, green 55, blue 1700 modulo 256 = 164 and alpha 100.
                uint8_t* p = &texels[(y * kSide + x) * 4];
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(255 - x);
                p[2] = static_cast<uint8_t>(x * 7 + y * 3);
                p[3] = static_cast<uint8_t>(y);
            }
        SDL_UpdateTexture(texture, nullptr, texels.data(), kSide * 4);
    }

    // The target filled with one colour, the texture copied over it by SDL
    // and by our loops, the wider ones of this machine and those any machine
    // runs; "" when every pixel matches.
    std::string compare(SDL_Color target, SurfaceBlender::Tint tint) {
        // The second run is made only if the first matched, so the text names the first kind of
        // loop that differs.
        std::string diff = compareWith(true, target, tint);
        if (diff.empty())
            diff = compareWith(false, target, tint);
        return diff;
    }
    std::string compareWith(bool wideVectors, SDL_Color target, SurfaceBlender::Tint tint) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, target.r, target.g, target.b, 255);
        SDL_RenderClear(renderer);
        // SDL may queue drawing commands. Without the flush the copy below could miss the fresh
        // background.
        SDL_RenderFlush(renderer);
        const auto* pixels = static_cast<const uint32_t*>(surface->pixels);
        // Taken before SDL draws the texture, so both sides start from the same target. Rows are
        // read as packed, 256 pixels of four bytes each.
        std::vector<uint32_t> ours(pixels, pixels + kSide * kSide);
        // In two strips, of 3 and 253 columns: the loops' ends, beyond their
        // four pixels at a time, are drawn too.
        auto* into = reinterpret_cast<uint8_t*>(ours.data());
        // The switch is shared by all callers, so the former setting is kept and put back after
        // the two strips.
        const bool wide = SurfaceBlender::useWideVectors(wideVectors);
        SurfaceBlender::blend(GetParam().ours, tint, texels.data(), kSide * 4, into, kSide * 4, 3, kSide);
        // Skips 3 texels of 4 bytes, 12 in all. The 253 columns left are 63 groups of four and one
        // more.
        SurfaceBlender::blend(GetParam().ours, tint, texels.data() + 12, kSide * 4, into + 12, kSide * 4,
                              kSide - 3, kSide);
        SurfaceBlender::useWideVectors(wide);
        SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(texture, tint.a);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        // Completes SDL's copy before its pixels are compared.
        SDL_RenderFlush(renderer);
        // Texture and target have the same size, so pixel i comes from the texel at byte i * 4.
        // The first difference ends the search.
        for (int i = 0; i < kSide * kSide; ++i)
            if (ours[i] != pixels[i]) {
                char text[200];
                std::snprintf(text, sizeof text,
                              "%s: target %d,%d,%d tint %d,%d,%d,%d texel %d,%d,%d,%d: ours %06x, SDL's %06x",
                              wideVectors ? "wide vectors" : "any machine's vectors", target.r, target.g,
                              target.b, tint.r, tint.g, tint.b, tint.a, texels[i * 4], texels[i * 4 + 1],
                              texels[i * 4 + 2], texels[i * 4 + 3], ours[i], pixels[i]);
                return text;
            }
        return {};
    }

    // Null from the start, so TearDown can tell what SetUp managed to create.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<uint8_t> texels;
};

TEST_P(SurfaceBlenderMatchesSdl, OverEveryColourAlphaAndTargetValue) {
    useTexels();
    // No tint, alpha alone, all channels at once, values next to the ends of the range, and an
    // alpha of 0.
    const SurfaceBlender::Tint tints[] = {
        {255, 255, 255, 255}, {255, 255, 255, 190}, {200, 100, 30, 77}, {254, 1, 128, 254}, {0, 255, 255, 0}};
    for (const SurfaceBlender::Tint& tint : tints)
        for (int d = 0; d < 256; ++d) {
            // The channels take different values, so mixing them up shows: d = 100 gives 100, 155
            // and 503 modulo 256 = 247.
            const SDL_Color target{static_cast<uint8_t>(d), static_cast<uint8_t>(255 - d),
                                   static_cast<uint8_t>(d * 5 + 3), 255};
            const std::string diff = compare(target, tint);
            ASSERT_EQ(diff, "");
        }
}

TEST_P(SurfaceBlenderMatchesSdl, UnderEveryTintValue) {
    useTexels();
    for (int t = 0; t < 256; ++t) {
        const uint8_t v = static_cast<uint8_t>(t);
        // Every channel alike, then alpha alone, then red against blue: t = 200 gives red 200 and
        // blue 55 with green and alpha full.
        for (const SurfaceBlender::Tint& tint :
             {SurfaceBlender::Tint{v, v, v, v}, SurfaceBlender::Tint{255, 255, 255, v},
              SurfaceBlender::Tint{v, 255, static_cast<uint8_t>(255 - t), 255}}) {
            // The target stays fixed with a channel at either end and one in the middle, as the
            // other test runs through target values.
            const std::string diff = compare({0, 128, 255, 255}, tint);
            ASSERT_EQ(diff, "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SurfaceBlenderMatchesSdl,
    ::testing::Values(Case{"copy", SDL_BLENDMODE_NONE, SurfaceBlender::Mode::Copy},
                      Case{"blend", SDL_BLENDMODE_BLEND, SurfaceBlender::Mode::Blend},
                      Case{"add", SDL_BLENDMODE_ADD, SurfaceBlender::Mode::Add},
                      Case{"multiply", SDL_BLENDMODE_MUL, SurfaceBlender::Mode::Multiply},
                      Case{"modulate", SDL_BLENDMODE_MOD, SurfaceBlender::Mode::Modulate}),
    [](const auto& info) { return std::string(info.param.name); });

// A translucent rectangle filled by SDL's software renderer and by our loops
// over a target holding every value in every channel: every alpha, colours
// across the range.
TEST(SurfaceBlenderFill, MatchesSdlsBlendedFillOverEveryTargetValue) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(surface);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    std::vector<uint32_t> target(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            target[y * kSide + x] =
                static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(255 - y) << 8 | ((x * 3 + y) & 255);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (bool wideVectors : {true, false}) {
        for (int a = 0; a < 256; ++a)
            for (int v = 0; v < 256; v += 51) {
                const SurfaceBlender::Tint colour{static_cast<uint8_t>(v), static_cast<uint8_t>(255 - v),
                                                  static_cast<uint8_t>(v * 7), static_cast<uint8_t>(a)};
                std::copy(target.begin(), target.end(), pixels);
                SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
                SDL_RenderFillRect(renderer, nullptr);
                SDL_RenderFlush(renderer);
                std::vector<uint32_t> ours = target;
                const bool wide = SurfaceBlender::useWideVectors(wideVectors);
                // In two strips, of 3 and 253 columns, for the loops' ends.
                auto* into = reinterpret_cast<uint8_t*>(ours.data());
                SurfaceBlender::fill(colour, into, kSide * 4, 3, kSide);
                SurfaceBlender::fill(colour, into + 12, kSide * 4, kSide - 3, kSide);
                SurfaceBlender::useWideVectors(wide);
                for (int i = 0; i < kSide * kSide; ++i)
                    ASSERT_EQ(ours[i], pixels[i])
                        << "colour " << int(colour.r) << "," << int(colour.g) << "," << int(colour.b) << ","
                        << a << " over " << std::hex << target[i] << (wideVectors ? ", wide vectors" : "");
            }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
