#include "backend/sdl/SurfaceBlender.h"

#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sdl {

namespace {

// x / 255, rounded down, for 0 <= x < 65535 (shifts and adds only, so the
// loops below vectorise).
inline uint32_t div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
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

// Without modulation SDL's blend keeps an opaque texel as it is and mixes the
// rest with a shift; with modulation it divides by 255 term by term. The
// other modes leave the target's unused top byte 0.
template <bool Tinted>
void blendRow(SurfaceBlender::Tint t, const uint8_t* src, uint32_t* __restrict dst, int w) {
    for (int i = 0; i < w; ++i) {
        const uint32_t s = texel(src, i), d = dst[i];
        uint32_t sr = s & 255, sg = (s >> 8) & 255, sb = (s >> 16) & 255, a = s >> 24;
        const uint32_t dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
        uint32_t r, g, b, top = 0;
        if constexpr (Tinted) {
            sr = div255(sr * t.r);
            sg = div255(sg * t.g);
            sb = div255(sb * t.b);
            a = div255(a * t.a);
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

// d + c * a / 255, held at 255.
template <bool Tinted>
void addRow(SurfaceBlender::Tint t, const uint8_t* src, uint32_t* __restrict dst, int w) {
    for (int i = 0; i < w; ++i) {
        const uint32_t s = texel(src, i), d = dst[i];
        uint32_t sr = s & 255, sg = (s >> 8) & 255, sb = (s >> 16) & 255, a = s >> 24;
        if constexpr (Tinted) {
            sr = div255(sr * t.r);
            sg = div255(sg * t.g);
            sb = div255(sb * t.b);
            a = div255(a * t.a);
        }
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
        uint32_t sr = s & 255, sg = (s >> 8) & 255, sb = (s >> 16) & 255, a = s >> 24;
        if constexpr (Tinted) {
            sr = div255(sr * t.r);
            sg = div255(sg * t.g);
            sb = div255(sb * t.b);
            a = div255(a * t.a);
        }
        const uint32_t r = multiplied((d >> 16) & 255, sr + 255 - a);
        const uint32_t g = multiplied((d >> 8) & 255, sg + 255 - a);
        const uint32_t b = multiplied(d & 255, sb + 255 - a);
        dst[i] = (r << 16) | (g << 8) | b;
    }
}

#if defined(__SSE2__)
// Four pixels at a time in 16-bit lanes, two pixels to a register, lanes in
// the target's order (b, g, r, then the alpha lane, dropped when packed).
// The same sums as the loops above: every product stays under 65535.
struct Lanes {
    __m128i lo, hi;
};

inline __m128i div255(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}

inline __m128i bgra(__m128i rgba) {
    constexpr int order = _MM_SHUFFLE(3, 0, 1, 2);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(rgba, order), order);
}

inline __m128i alphaOf(__m128i x) {
    constexpr int order = _MM_SHUFFLE(3, 3, 3, 3);
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, order), order);
}

inline Lanes texelLanes(const uint8_t* src) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), zero = _mm_setzero_si128();
    return {bgra(_mm_unpacklo_epi8(s, zero)), bgra(_mm_unpackhi_epi8(s, zero))};
}

inline Lanes pixelLanes(const uint32_t* dst) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst)), zero = _mm_setzero_si128();
    return {_mm_unpacklo_epi8(d, zero), _mm_unpackhi_epi8(d, zero)};
}

inline __m128i colourLanes() {
    return _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
}

// The alpha lane is written as it comes: 0 unless the caller put one there.
inline void store(uint32_t* dst, __m128i lo, __m128i hi) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}

inline __m128i colourOnly(__m128i x) {
    return _mm_and_si128(x, colourLanes());
}

// The tint in the same lanes, or the texels as they are.
inline __m128i tinted(__m128i s, __m128i tint, bool on) {
    return on ? div255(_mm_mullo_epi16(s, tint)) : s;
}

template <bool Tinted> inline __m128i blendLanes(__m128i c, __m128i d) {
    const __m128i a = alphaOf(c), full = _mm_set1_epi16(255);
    if constexpr (Tinted)
        return colourOnly(
            _mm_add_epi16(div255(_mm_mullo_epi16(c, a)), div255(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)))));
    // d + ((c - d) * a >> 8), the product taken whole from its two halves.
    const __m128i diff = _mm_sub_epi16(c, d);
    const __m128i lo = _mm_mullo_epi16(diff, a), hi = _mm_mulhi_epi16(diff, a);
    const __m128i mixed = _mm_add_epi16(d, _mm_or_si128(_mm_slli_epi16(hi, 8), _mm_srli_epi16(lo, 8)));
    const __m128i opaque = _mm_cmpeq_epi16(a, full);
    const __m128i colour = _mm_or_si128(_mm_and_si128(opaque, c), _mm_andnot_si128(opaque, mixed));
    // The unused byte: d's kept where a is 0, else a + (d * (255 - a) >> 8).
    const __m128i clear = _mm_cmpeq_epi16(a, _mm_setzero_si128());
    const __m128i over = _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
    const __m128i top = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, over));
    return _mm_or_si128(colourOnly(colour), _mm_andnot_si128(colourLanes(), top));
}

inline __m128i addLanes(__m128i c, __m128i d) {
    return colourOnly(
        _mm_min_epi16(_mm_add_epi16(d, div255(_mm_mullo_epi16(c, alphaOf(c)))), _mm_set1_epi16(255)));
}

inline __m128i multiplyLanes(__m128i c, __m128i d) {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i k = _mm_sub_epi16(_mm_add_epi16(c, full), alphaOf(c));
    const __m128i over = _mm_cmpgt_epi16(k, _mm_set1_epi16(254));
    const __m128i rest = _mm_sub_epi16(k, _mm_and_si128(over, full));
    const __m128i sum = _mm_add_epi16(_mm_and_si128(over, d), div255(_mm_mullo_epi16(d, rest)));
    return colourOnly(_mm_min_epi16(sum, full));
}

template <SurfaceBlender::Mode M, bool Tinted>
void fastRow(SurfaceBlender::Tint t, const uint8_t* src, uint32_t* dst, int w) {
    const __m128i tint = _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        const Lanes s = texelLanes(src + 4 * i), d = pixelLanes(dst + i);
        const __m128i clo = tinted(s.lo, tint, Tinted), chi = tinted(s.hi, tint, Tinted);
        if constexpr (M == SurfaceBlender::Mode::Blend)
            store(dst + i, blendLanes<Tinted>(clo, d.lo), blendLanes<Tinted>(chi, d.hi));
        else if constexpr (M == SurfaceBlender::Mode::Add)
            store(dst + i, addLanes(clo, d.lo), addLanes(chi, d.hi));
        else
            store(dst + i, multiplyLanes(clo, d.lo), multiplyLanes(chi, d.hi));
    }
    if (i == w)
        return;
    if constexpr (M == SurfaceBlender::Mode::Blend)
        blendRow<Tinted>(t, src + 4 * i, dst + i, w - i);
    else if constexpr (M == SurfaceBlender::Mode::Add)
        addRow<Tinted>(t, src + 4 * i, dst + i, w - i);
    else
        multiplyRow<Tinted>(t, src + 4 * i, dst + i, w - i);
}
#endif

using Row = void (*)(SurfaceBlender::Tint, const uint8_t*, uint32_t*, int);

#if defined(__SSE2__)
Row rowFor(SurfaceBlender::Mode mode, bool tinted) {
    using M = SurfaceBlender::Mode;
    switch (mode) {
    case M::Blend:
        return tinted ? fastRow<M::Blend, true> : fastRow<M::Blend, false>;
    case M::Add:
        return tinted ? fastRow<M::Add, true> : fastRow<M::Add, false>;
    case M::Multiply:
        return tinted ? fastRow<M::Multiply, true> : fastRow<M::Multiply, false>;
    }
    return fastRow<M::Blend, true>;
}
#else

Row rowFor(SurfaceBlender::Mode mode, bool tinted) {
    switch (mode) {
    case SurfaceBlender::Mode::Blend:
        return tinted ? blendRow<true> : blendRow<false>;
    case SurfaceBlender::Mode::Add:
        return tinted ? addRow<true> : addRow<false>;
    case SurfaceBlender::Mode::Multiply:
        return tinted ? multiplyRow<true> : multiplyRow<false>;
    }
    return blendRow<true>;
}
#endif

} // namespace

void SurfaceBlender::blend(Mode mode, Tint tint, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                           int w, int h) {
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255 || tint.a != 255;
    const Row row = rowFor(mode, tinted);
    for (int y = 0; y < h; ++y)
        row(tint, src + static_cast<ptrdiff_t>(y) * srcPitch,
            reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * dstPitch), w);
}

} // namespace sdl
