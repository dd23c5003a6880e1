#include "backend/sdl/SurfaceBlender.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace sdl {

namespace {

// SDL's software blending divides by 255 and rounds down.
inline uint32_t div255(uint32_t x) {
    return x / 255;
}

inline uint32_t min255(uint32_t x) {
    return x > 255 ? 255 : x;
}

// The loops read whole words and work on 32-bit lanes: texels are r, g, b, a
// bytes in memory (a in the top byte of the word), the target 0x00RRGGBB.
inline uint32_t texel(const uint8_t* p, int i) {
    uint32_t w;
    std::memcpy(&w, p + 4 * i, 4);
    return w;
}

// A texel's channels, tinted term by term when the quad is.
struct Channels {
    uint32_t r, g, b, a;
};

template <bool Tinted> inline Channels source(SurfaceBlender::Tint t, uint32_t s) {
    Channels c{s & 255, (s >> 8) & 255, (s >> 16) & 255, s >> 24};
    if constexpr (Tinted) {
        c.r = div255(c.r * t.r);
        c.g = div255(c.g * t.g);
        c.b = div255(c.b * t.b);
        c.a = div255(c.a * t.a);
    }
    return c;
}

// Without modulation SDL's blend keeps an opaque texel as it is and mixes the
// rest with a shift; with modulation it divides by 255 term by term. The
// other modes leave the target's unused top byte 0.
template <bool Tinted>
void blendRow(SurfaceBlender::Tint t, const uint8_t* src, uint32_t* __restrict dst, int w) {
    for (int i = 0; i < w; ++i) {
        const uint32_t s = texel(src, i), d = dst[i];
        const auto [sr, sg, sb, a] = source<Tinted>(t, s);
        const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
        uint32_t r, g, b, top = 0;
        if constexpr (Tinted) {
            r = div255(sr * a) + div255(dr * (255 - a));
            g = div255(sg * a) + div255(dg * (255 - a));
            b = div255(sb * a) + div255(db * (255 - a));
        } else {
            const int ia = static_cast<int>(a);
            r = a == 255
                    ? sr
                    : static_cast<uint32_t>(static_cast<int>(dr) + ((static_cast<int>(sr - dr) * ia) >> 8));
            g = a == 255
                    ? sg
                    : static_cast<uint32_t>(static_cast<int>(dg) + ((static_cast<int>(sg - dg) * ia) >> 8));
            b = a == 255
                    ? sb
                    : static_cast<uint32_t>(static_cast<int>(db) + ((static_cast<int>(sb - db) * ia) >> 8));
            // This blend alone also mixes an alpha into the target's unused byte.
            const uint32_t da = d >> 24;
            top = a == 0 ? da : a + ((da * (255 - a)) >> 8);
        }
        dst[i] = (top << 24) | (r << 16) | (g << 8) | b;
    }
}

// No blending: the texel's colour, tinted, replaces the pixel.
template <bool Tinted>
void copyRow(SurfaceBlender::Tint t, const uint8_t* src, uint32_t* __restrict dst, int w) {
    for (int i = 0; i < w; ++i) {
        const Channels c = source<Tinted>(t, texel(src, i));
        dst[i] = (c.r << 16) | (c.g << 8) | c.b;
    }
}

// d + c * a / 255, held at 255.
template <bool Tinted>
void addRow(SurfaceBlender::Tint t, const uint8_t* src, uint32_t* __restrict dst, int w) {
    for (int i = 0; i < w; ++i) {
        const uint32_t s = texel(src, i), d = dst[i];
        const auto [sr, sg, sb, a] = source<Tinted>(t, s);
        const uint32_t r = min255(((d >> 16) & 255) + div255(sr * a));
        const uint32_t g = min255(((d >> 8) & 255) + div255(sg * a));
        const uint32_t b = min255((d & 255) + div255(sb * a));
        dst[i] = (r << 16) | (g << 8) | b;
    }
}

// (c * d + d * (255 - a)) / 255 = d * k / 255 with k = c + 255 - a up to
// 510, held at 255; split at k = 255 so every product stays under 65535.
inline uint32_t multiplied(uint32_t d, uint32_t k) {
    return min255(k >= 255 ? d + div255(d * (k - 255)) : div255(d * k));
}

template <bool Tinted>
void multiplyRow(SurfaceBlender::Tint t, const uint8_t* src, uint32_t* __restrict dst, int w) {
    for (int i = 0; i < w; ++i) {
        const uint32_t s = texel(src, i), d = dst[i];
        const auto [sr, sg, sb, a] = source<Tinted>(t, s);
        const uint32_t r = multiplied((d >> 16) & 255, sr + 255 - a);
        const uint32_t g = multiplied((d >> 8) & 255, sg + 255 - a);
        const uint32_t b = multiplied(d & 255, sb + 255 - a);
        dst[i] = (r << 16) | (g << 8) | b;
    }
}

// c * d / 255: the alpha plays no part.
template <bool Tinted>
void modulateRow(SurfaceBlender::Tint t, const uint8_t* src, uint32_t* __restrict dst, int w) {
    for (int i = 0; i < w; ++i) {
        const uint32_t d = dst[i];
        const auto [sr, sg, sb, a] = source<Tinted>(t, texel(src, i));
        (void)a;
        dst[i] = div255(sr * ((d >> 16) & 255)) << 16 | div255(sg * ((d >> 8) & 255)) << 8 |
                 div255(sb * (d & 255));
    }
}

template <SurfaceBlender::Mode M, bool Tinted>
void scalarRow(SurfaceBlender::Tint t, const uint8_t* src, uint32_t* dst, int w) {
    using Mode = SurfaceBlender::Mode;
    if constexpr (M == Mode::Copy)
        copyRow<Tinted>(t, src, dst, w);
    else if constexpr (M == Mode::Blend)
        blendRow<Tinted>(t, src, dst, w);
    else if constexpr (M == Mode::Add)
        addRow<Tinted>(t, src, dst, w);
    else if constexpr (M == Mode::Modulate)
        modulateRow<Tinted>(t, src, dst, w);
    else
        multiplyRow<Tinted>(t, src, dst, w);
}

#if defined(__GNUC__) && !defined(__clang__)
#define ZINTARA_VECTOR_ROWS 1
// Lanes never pass between the AVX2 rows and code made for any machine, on
// whose two sides they would travel differently: every function made for any
// machine that takes or gives them is inlined, even unoptimised
// (LANES_INLINE), and AVX2's own loads and stores are made for AVX2. So GCC's
// note on that applies nowhere.
#pragma GCC diagnostic ignored "-Wpsabi"
#define LANES_INLINE inline __attribute__((always_inline))
// Four pixels at a time in sixteen 16-bit lanes, in the target's order (b, g,
// r, then alpha, which the modes but the plain blend write as 0); the same
// sums as the loops above, every product under 65535. Written with the
// compiler's vector types, so one text serves each instruction set.
using Lanes = uint16_t __attribute__((vector_size(32)));
using LaneIndex = int16_t __attribute__((vector_size(32)));
using Bytes = uint8_t __attribute__((vector_size(16)));

constexpr LaneIndex kBgra = {2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15};
constexpr LaneIndex kAlpha = {3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15};
constexpr Lanes kColour = {0xffff, 0xffff, 0xffff, 0, 0xffff, 0xffff, 0xffff, 0,
                           0xffff, 0xffff, 0xffff, 0, 0xffff, 0xffff, 0xffff, 0};

// The compiler divides lanes by a constant with a high multiply: two steps.
LANES_INLINE Lanes div255(Lanes x) {
    return x / 255;
}

// Pixels in and out of the lanes, in any instruction set.
struct PortableIo {
    LANES_INLINE static Lanes load(const void* p) {
        Bytes b;
        std::memcpy(&b, p, sizeof b);
        return __builtin_convertvector(b, Lanes);
    }
    LANES_INLINE static void store(uint32_t* dst, Lanes x) {
        const Bytes b = __builtin_convertvector(x, Bytes);
        std::memcpy(dst, &b, sizeof b);
    }
};

#if defined(__x86_64__)
// With AVX2 a load widens in one step and a store narrows in two, where the
// compiler makes four of each from the portable text.
struct Avx2Io {
    __attribute__((target("avx2"))) static Lanes load(const void* p) {
        return reinterpret_cast<Lanes>(_mm256_cvtepu8_epi16(_mm_loadu_si128(static_cast<const __m128i*>(p))));
    }
    __attribute__((target("avx2"))) static void store(uint32_t* dst, Lanes x) {
        // The lanes hold bytes already: packed, the two halves' eight bytes meet.
        const __m256i v = reinterpret_cast<__m256i>(x);
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(packed));
    }
};
#endif

template <SurfaceBlender::Mode M, bool Tinted> LANES_INLINE Lanes mixLanes(Lanes c, Lanes d) {
    using Mode = SurfaceBlender::Mode;
    const Lanes a = __builtin_shuffle(c, kAlpha);
    if constexpr (M == Mode::Copy) {
        return c & kColour;
    } else if constexpr (M == Mode::Blend && Tinted) {
        return (div255(c * a) + div255(d * (255 - a))) & kColour;
    } else if constexpr (M == Mode::Blend) {
        // d + ((c - d) * a >> 8) = (d * (256 - a) + c * a) >> 8, under 65535 for a < 255.
        const Lanes colour = a == 255 ? c : (d * (256 - a) + c * a) >> 8;
        const Lanes top = a == 0 ? d : a + ((d * (255 - a)) >> 8);
        return (colour & kColour) | (top & ~kColour);
    } else if constexpr (M == Mode::Add) {
        const Lanes sum = d + div255(c * a);
        return (sum > 255 ? 255 : sum) & kColour;
    } else if constexpr (M == Mode::Modulate) {
        return div255(c * d) & kColour;
    } else {
        const Lanes k = c + 255 - a;
        const auto over = k >= 255;
        const Lanes sum = (over ? d : 0) + div255(d * (over ? k - 255 : k));
        return (sum > 255 ? 255 : sum) & kColour;
    }
}

template <class Io, SurfaceBlender::Mode M, bool Tinted>
LANES_INLINE void vectorRow(SurfaceBlender::Tint t, const uint8_t* src, uint32_t* dst, int w) {
    const Lanes tint = {t.b, t.g, t.r, t.a, t.b, t.g, t.r, t.a, t.b, t.g, t.r, t.a, t.b, t.g, t.r, t.a};
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        Lanes c = __builtin_shuffle(Io::load(src + 4 * i), kBgra);
        if constexpr (Tinted)
            c = div255(c * tint);
        Io::store(dst + i, mixLanes<M, Tinted>(c, Io::load(dst + i)));
    }
    if (i < w)
        scalarRow<M, Tinted>(t, src + 4 * i, dst + i, w - i);
}

template <class Io>
LANES_INLINE void vectorRows(SurfaceBlender::Mode mode, SurfaceBlender::Tint t, bool tinted,
                             const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h) {
    using Mode = SurfaceBlender::Mode;
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * dstPitch);
        switch (mode) {
        case Mode::Copy:
            tinted ? vectorRow<Io, Mode::Copy, true>(t, s, d, w)
                   : vectorRow<Io, Mode::Copy, false>(t, s, d, w);
            break;
        case Mode::Blend:
            tinted ? vectorRow<Io, Mode::Blend, true>(t, s, d, w)
                   : vectorRow<Io, Mode::Blend, false>(t, s, d, w);
            break;
        case Mode::Add:
            tinted ? vectorRow<Io, Mode::Add, true>(t, s, d, w) : vectorRow<Io, Mode::Add, false>(t, s, d, w);
            break;
        case Mode::Multiply:
            tinted ? vectorRow<Io, Mode::Multiply, true>(t, s, d, w)
                   : vectorRow<Io, Mode::Multiply, false>(t, s, d, w);
            break;
        case Mode::Modulate:
            tinted ? vectorRow<Io, Mode::Modulate, true>(t, s, d, w)
                   : vectorRow<Io, Mode::Modulate, false>(t, s, d, w);
            break;
        }
    }
}

// A translucent fill: the colour's share c * a / 255 is the same for every
// pixel, so only the target's d * (255 - a) / 255 is left to each.
template <class Io>
LANES_INLINE void vectorFill(SurfaceBlender::Tint t, uint8_t* dst, int dstPitch, int w, int h) {
    const uint16_t r = static_cast<uint16_t>(t.r * t.a / 255), g = static_cast<uint16_t>(t.g * t.a / 255),
                   b = static_cast<uint16_t>(t.b * t.a / 255), k = static_cast<uint16_t>(255 - t.a);
    const Lanes share = {b, g, r, 0, b, g, r, 0, b, g, r, 0, b, g, r, 0};
    const Lanes keep = {k, k, k, 0, k, k, k, 0, k, k, k, 0, k, k, k, 0};
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * dstPitch);
        int i = 0;
        for (; i + 4 <= w; i += 4)
            Io::store(d + i, share + div255(Io::load(d + i) * keep));
        for (; i < w; ++i) {
            const uint32_t p = d[i];
            d[i] = (r + ((p >> 16) & 255) * k / 255) << 16 | (g + ((p >> 8) & 255) * k / 255) << 8 |
                   (b + (p & 255) * k / 255);
        }
    }
}

// Every mode's rows, made once for any machine and once for AVX2's wider
// vectors, picked as the program runs.
__attribute__((flatten)) void portableRows(SurfaceBlender::Mode mode, SurfaceBlender::Tint t, bool tinted,
                                           const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                                           int w, int h) {
    vectorRows<PortableIo>(mode, t, tinted, src, srcPitch, dst, dstPitch, w, h);
}

__attribute__((flatten)) void portableFill(SurfaceBlender::Tint t, uint8_t* dst, int dstPitch, int w, int h) {
    vectorFill<PortableIo>(t, dst, dstPitch, w, h);
}

#if defined(__x86_64__)
__attribute__((target("avx2"), flatten)) void avx2Fill(SurfaceBlender::Tint t, uint8_t* dst, int dstPitch,
                                                       int w, int h) {
    vectorFill<Avx2Io>(t, dst, dstPitch, w, h);
}

__attribute__((target("avx2"), flatten)) void avx2Rows(SurfaceBlender::Mode mode, SurfaceBlender::Tint t,
                                                       bool tinted, const uint8_t* src, int srcPitch,
                                                       uint8_t* dst, int dstPitch, int w, int h) {
    vectorRows<Avx2Io>(mode, t, tinted, src, srcPitch, dst, dstPitch, w, h);
}

bool machineHasAvx2() {
    __builtin_cpu_init(); // may run before the constructor that would
    return __builtin_cpu_supports("avx2");
}

bool g_wideVectors = machineHasAvx2();
#endif
#endif

using Row = void (*)(SurfaceBlender::Tint, const uint8_t*, uint32_t*, int);

template <SurfaceBlender::Mode M> Row scalarRowFor(bool tinted) {
    return tinted ? scalarRow<M, true> : scalarRow<M, false>;
}

[[maybe_unused]] Row scalarRowFor(SurfaceBlender::Mode mode, bool tinted) {
    using Mode = SurfaceBlender::Mode;
    switch (mode) {
    case Mode::Copy:
        return scalarRowFor<Mode::Copy>(tinted);
    case Mode::Blend:
        return scalarRowFor<Mode::Blend>(tinted);
    case Mode::Add:
        return scalarRowFor<Mode::Add>(tinted);
    case Mode::Multiply:
        return scalarRowFor<Mode::Multiply>(tinted);
    case Mode::Modulate:
        return scalarRowFor<Mode::Modulate>(tinted);
    }
    return scalarRowFor<Mode::Blend>(tinted);
}

} // namespace

bool SurfaceBlender::useWideVectors(bool on) {
#if defined(ZINTARA_VECTOR_ROWS) && defined(__x86_64__)
    const bool had = g_wideVectors;
    g_wideVectors = on && machineHasAvx2();
    return had;
#else
    (void)on;
    return false;
#endif
}

void SurfaceBlender::blend(Mode mode, Tint tint, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                           int w, int h) {
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    rows(mode, tint, tinted, src, srcPitch, dst, dstPitch, w, h);
}

void SurfaceBlender::fill(Tint colour, uint8_t* dst, int dstPitch, int w, int h) {
    if (w <= 0 || h <= 0)
        return;
#if defined(ZINTARA_VECTOR_ROWS)
#if defined(__x86_64__)
    if (g_wideVectors) {
        avx2Fill(colour, dst, dstPitch, w, h);
        return;
    }
#endif
    portableFill(colour, dst, dstPitch, w, h);
#else
    // The fill's sums are a tinted blend's under a white tint: one row of
    // the colour as texels serves every row.
    static thread_local std::vector<uint32_t> row;
    const uint32_t texel = static_cast<uint32_t>(colour.r) | static_cast<uint32_t>(colour.g) << 8 |
                           static_cast<uint32_t>(colour.b) << 16 | static_cast<uint32_t>(colour.a) << 24;
    if (row.size() < static_cast<size_t>(w) || row.front() != texel)
        row.assign(std::max(row.size(), static_cast<size_t>(w)), texel);
    rows(Mode::Blend, Tint{}, true, reinterpret_cast<const uint8_t*>(row.data()), 0, dst, dstPitch, w, h);
#endif
}

void SurfaceBlender::rows(Mode mode, Tint tint, bool tinted, const uint8_t* src, int srcPitch, uint8_t* dst,
                          int dstPitch, int w, int h) {
#if defined(ZINTARA_VECTOR_ROWS)
#if defined(__x86_64__)
    if (g_wideVectors) {
        avx2Rows(mode, tint, tinted, src, srcPitch, dst, dstPitch, w, h);
        return;
    }
#endif
    portableRows(mode, tint, tinted, src, srcPitch, dst, dstPitch, w, h);
#else
    const Row row = scalarRowFor(mode, tinted);
    for (int y = 0; y < h; ++y)
        row(tint, src + static_cast<ptrdiff_t>(y) * srcPitch,
            reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * dstPitch), w);
#endif
}

} // namespace sdl
