#pragma once
// Blends an upright picture copied texel for pixel onto a 32-bit XRGB
// target, giving the very pixels SDL's software renderer gives for the same
// copy, several times faster for the modes it has no fast path for (its
// integer rounding was found by experiment, and SurfaceBlenderTest holds our
// loops to it over every colour, alpha and target value).
//
//   SurfaceBlender::blend(SurfaceBlender::Mode::Multiply, {255, 255, 255, 190},
//                         texels, texPitch, target, targetPitch, w, h);
#include <cstdint>

namespace sdl {

class SurfaceBlender {
  public:
    // SDL's modes: no blending, blend, add, multiply and modulate
    // (SDL_BLENDMODE_NONE, _BLEND, _ADD, _MUL, _MOD).
    enum class Mode { Copy, Blend, Add, Multiply, Modulate };
    // The copy's colour and alpha modulation (255: none).
    struct Tint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    // For the tests: off, the loops any machine runs stand in for the wider
    // ones of this machine (if it has them). Returns the setting before.
    static bool useWideVectors(bool on);

    // src: w x h texels of straight-alpha RGBA bytes, rows srcPitch bytes
    // apart; dst: w x h pixels of 0x00RRGGBB words, rows dstPitch bytes apart.
    static void blend(Mode mode, Tint tint, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                      int w, int h);
    // A translucent solid rectangle blended over w x h pixels, as SDL's
    // software renderer fills one (its colour scaled by its alpha and the
    // target by one minus it, each divided by 255 and rounded down).
    static void fill(Tint colour, uint8_t* dst, int dstPitch, int w, int h);

  private:
    static void rows(Mode mode, Tint tint, bool tinted, const uint8_t* src, int srcPitch, uint8_t* dst,
                     int dstPitch, int w, int h);
};

} // namespace sdl
