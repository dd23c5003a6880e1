#pragma once
// The few instruments every effect and loop is built from.
#include "Sound.h"

#include <cstdint>
#include <vector>

namespace gen::synth {

enum class Wave { Sine, Triangle, Square, Saw };

struct Voice {
    double start = 0, length = 0.1; // seconds
    double freq = 440, freqEnd = 0; // Hz; freqEnd > 0 glides there (exponentially)
    Wave wave = Wave::Sine;
    double amp = 0.5;
    double attack = 0.004, release = 0.02; // linear ramps at both ends
    double decay = 0;                      // time constant of an exponential fall; 0 = none
    double cutoff = 0, cutoffEnd = 0;      // one-pole low-pass (Hz); 0 = open
    double detune = 0;                     // cents; adds a second oscillator
    double vibrato = 0, vibratoRate = 5;   // depth in semitones
};
void play(Sound& s, const Voice& v);

struct Noise {
    double start = 0, length = 0.1;
    double amp = 0.5;
    double attack = 0.002, release = 0.02, decay = 0;
    double centre = 1000, centreEnd = 0; // band-pass centre (Hz), swept when centreEnd > 0
    double q = 1.0;
    uint32_t seed = 1;
};
void noise(Sound& s, const Noise& n);

// Drums and instruments for the loops.
void kick(Sound& s, double t, double amp);
void snare(Sound& s, double t, double amp);
void hat(Sound& s, double t, double amp, double length, uint32_t seed);
void pluck(Sound& s, double t, double freq, double amp, double length);
void bass(Sound& s, double t, double freq, double amp, double length);
void pad(Sound& s, double t, double length, const std::vector<double>& freqs, double amp);

double midi(int note); // frequency of a MIDI note number

} // namespace gen::synth
