/*
 * Renders oscillator and noise voices into a Sound one sample at a time, and builds the loops'
 * instruments from them. play and noise turn times in seconds into sample positions, run their
 * source through a filter, shape it with the shared envelope and add the result to what is already
 * there. Oscillator phase, filter memory and random state are local to a call, so voices do not
 * affect each other and the same arguments give the same samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace gen::synth {

namespace {

constexpr double twoPi = 2 * M_PI;

// Band-limited step correction for the saw and square.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillate(Wave w, double phase, double dt) {
    switch (w) {
    case Wave::Sine:
        return std::sin(twoPi * phase);
    case Wave::Triangle:
        return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Saw:
        return 2.0 * phase - 1.0 - blep(phase, dt);
    case Wave::Square: {
        double v = phase < 0.5 ? 1.0 : -1.0;
        v += blep(phase, dt);
        // The falling edge sits at phase 0.5, so the phase is shifted by half a cycle and the
        // correction subtracted.
        v -= blep(std::fmod(phase + 0.5, 1.0), dt);
        return v;
    }
    }
    return 0.0;
}

// Multiplies the stages together, so a voice shorter than its attack plus release still ends at
// zero but peaks lower. The release counts back from length: with length 0.1 and release 0.02, t =
// 0.09 gives a factor of 0.5. A stage of zero is skipped, which also avoids dividing by zero.
double envelope(double t, double length, double attack, double release, double decay) {
    double e = 1.0;
    if (attack > 0 && t < attack)
        e = t / attack;
    if (release > 0 && t > length - release)
        e *= std::max(0.0, (length - t) / release);
    if (decay > 0)
        e *= std::exp(-t / decay);
    return e;
}

// A xorshift generator: it is deterministic, and a state of zero would stay zero for good.
struct Rng {
    uint32_t s;
    double next() { // -1..1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s / 2147483648.0 - 1.0;
    }
};

} // namespace

double midi(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

void play(Sound& s, const Voice& v) {
    const long first = std::lround(v.start * Sound::rate);
    const long n = std::lround(v.length * Sound::rate);
    // The second oscillator starts at a different phase so that a detuned pair does not begin in
    // step.
    double phase = 0, phase2 = 0.37, lp = 0;
    const double ratio = v.freqEnd > 0 ? v.freqEnd / v.freq : 1.0;
    const double detune = std::pow(2.0, v.detune / 1200.0);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Sound::rate, u = v.length > 0 ? t / v.length : 0;
        double f = v.freq * std::pow(ratio, u);
        if (v.vibrato > 0)
            f *= std::pow(2.0, v.vibrato / 12.0 * std::sin(twoPi * v.vibratoRate * t));
        const double dt = f / Sound::rate;
        double x = oscillate(v.wave, phase, dt);
        if (v.detune != 0)
            x = 0.5 * (x + oscillate(v.wave, phase2, dt * detune));
        // Adding up the phase, instead of computing it from t, keeps the wave continuous while
        // glide and vibrato change the frequency.
        phase = std::fmod(phase + dt, 1.0);
        phase2 = std::fmod(phase2 + dt * detune, 1.0);
        if (v.cutoff > 0) {
            const double fc = v.cutoffEnd > 0 ? v.cutoff * std::pow(v.cutoffEnd / v.cutoff, u) : v.cutoff;
            // One-pole coefficient, worked out per sample because the cutoff may be sweeping; 1400
            // Hz gives about 0.18.
            const double a = 1.0 - std::exp(-twoPi * fc / Sound::rate);
            lp += a * (x - lp);
            x = lp;
        }
        s.add(first + i, x * v.amp * envelope(t, v.length, v.attack, v.release, v.decay));
    }
}

void noise(Sound& s, const Noise& nz) {
    const long first = std::lround(nz.start * Sound::rate);
    const long n = std::lround(nz.length * Sound::rate);
    // The added constant gives seed 0, which levelLoop's first hat uses, a non-zero state.
    Rng rng{nz.seed * 2654435761u + 12345u};
    double ic1 = 0, ic2 = 0; // state-variable filter
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Sound::rate, u = nz.length > 0 ? t / nz.length : 0;
        const double fc = nz.centreEnd > 0 ? nz.centre * std::pow(nz.centreEnd / nz.centre, u) : nz.centre;
        // The cap at 0.45 of the sample rate keeps tan away from its pole at half the rate. q must
        // not be zero.
        const double g = std::tan(M_PI * std::min(fc, 0.45 * Sound::rate) / Sound::rate), k = 1.0 / nz.q;
        const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double x = rng.next();
        // v1 is the band-pass output and v2 the low-pass; both need the old state, so they come
        // before the updates. Scaling v1 by k below gives unit gain at the centre whatever q is.
        const double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        s.add(first + i, v1 * k * nz.amp * envelope(t, nz.length, nz.attack, nz.release, nz.decay));
    }
}

void kick(Sound& s, double t, double amp) {
    play(s, {.start = t,
             .length = 0.35,
             .freq = 130,
             .freqEnd = 42,
             .amp = amp,
             .attack = 0.001,
             .release = 0.05,
             .decay = 0.12});
    // The fixed seed makes the click identical on each kick.
    noise(s, {.start = t,
              .length = 0.012,
              .amp = amp * 0.3,
              .attack = 0.0005,
              .release = 0.008,
              .centre = 3000,
              .q = 0.7,
              .seed = 7});
}

void snare(Sound& s, double t, double amp) {
    play(s, {.start = t,
             .length = 0.12,
             .freq = 220,
             .freqEnd = 160,
             .amp = amp * 0.5,
             .attack = 0.001,
             .release = 0.03,
             .decay = 0.05});
    noise(s, {.start = t,
              .length = 0.2,
              .amp = amp,
              .attack = 0.001,
              .release = 0.05,
              .decay = 0.06,
              .centre = 2600,
              .q = 0.8,
              .seed = 11});
}

void hat(Sound& s, double t, double amp, double length, uint32_t seed) {
    noise(s, {.start = t,
              .length = length,
              .amp = amp,
              .attack = 0.0008,
              .release = length * 0.5,
              .decay = length * 0.35,
              .centre = 9000,
              .q = 1.2,
              .seed = seed});
}

void pluck(Sound& s, double t, double freq, double amp, double length) {
    play(s, {.start = t,
             .length = length,
             .freq = freq,
             .wave = Wave::Saw,
             .amp = amp * 0.55,
             .attack = 0.002,
             .release = 0.04,
             .decay = length * 0.35,
             .cutoff = 4200,
             .cutoffEnd = 700,
             .detune = 7});
    // The octave fades faster than the saw, so the note mellows as it rings.
    play(s, {.start = t,
             .length = length,
             .freq = freq * 2,
             .wave = Wave::Sine,
             .amp = amp * 0.25,
             .attack = 0.002,
             .release = 0.04,
             .decay = length * 0.2});
}

void bass(Sound& s, double t, double freq, double amp, double length) {
    play(s, {.start = t,
             .length = length,
             .freq = freq,
             .wave = Wave::Saw,
             .amp = amp * 0.5,
             .attack = 0.004,
             .release = 0.03,
             .decay = length * 0.8,
             .cutoff = 900,
             .cutoffEnd = 300});
    play(s, {.start = t,
             .length = length,
             .freq = freq,
             .wave = Wave::Sine,
             .amp = amp * 0.6,
             .attack = 0.004,
             .release = 0.03});
}

// Sharing amp among the notes keeps the level steady for any chord size, and an empty list plays
// nothing. Each note has its own detune (9, 10, 11 cents), so their beating does not line up.
void pad(Sound& s, double t, double length, const std::vector<double>& freqs, double amp) {
    for (size_t i = 0; i < freqs.size(); ++i)
        play(s, {.start = t,
                 .length = length,
                 .freq = freqs[i],
                 .wave = Wave::Saw,
                 .amp = amp / static_cast<double>(freqs.size()),
                 .attack = length * 0.3,
                 .release = length * 0.45,
                 .cutoff = 1100,
                 .detune = 9.0 + static_cast<double>(i),
                 .vibrato = 0.03,
                 .vibratoRate = 0.3});
}

} // namespace gen::synth
