/*
 * Builds short effects and two music loops from synthesised layers. An effect opens a Sound longer
 * than its content and mixes in oscillator and noise voices through play, noise, or the bell and
 * beepAt helpers. Voices add to the samples, so they may overlap and their order in the code does
 * not matter to the mix. One-shot effects end in finish, which trims and levels them, while
 * menuLoop and levelLoop open a wrapping Sound and do their own last steps. Because levelling
 * rescales the whole mix, amp values set the balance between layers, not the final loudness.
 */
#include "SoundArt.h"
#include "Synth.h"

#include <cmath>
#include <vector>

namespace gen::sfx {

using namespace synth;

namespace {

// Loudness targets (RMS in dBFS) keep the set even: taps sit a little below
// the answer sounds, and nothing peaks above -1.5 dBFS.
constexpr double soft = -24, normal = -18, loud = -16, peakDb = -1.5;

// Trims the spare silence left at the end of the buffer, then levels what remains. The peak limit
// wins over the RMS target, so a very short, spiky sound can come out quieter than rmsDb asks.
Sound finish(Sound s, double rmsDb) {
    s.trimTail();
    s.normalise(rmsDb, peakDb);
    return s;
}

// Stacks three sine partials that die away faster the higher they are, so the strike is bright and
// the ring is pure. The 2.01 ratio puts the second partial slightly off the octave, which gives a
// metallic edge. The decay is 0.3 of the length, so the fundamental has fallen to about 4%
// (exp(-3.3)) by the end and the short release cuts off almost nothing.
void bell(Sound& s, double t, double f, double amp, double length) {
    // Designated initialisers must keep the order in which Voice declares its fields, and a field
    // left out keeps its default there.
    play(s, {.start = t,
             .length = length,
             .freq = f,
             .amp = amp,
             .attack = 0.002,
             .release = 0.05,
             .decay = length * 0.3});
    play(s, {.start = t,
             .length = length * 0.6,
             .freq = f * 2.01,
             .amp = amp * 0.35,
             .attack = 0.002,
             .release = 0.04,
             .decay = length * 0.15});
    play(s, {.start = t,
             .length = length * 0.4,
             .freq = f * 3.0,
             .amp = amp * 0.12,
             .attack = 0.002,
             .release = 0.03,
             .decay = length * 0.08});
}

// A triangle with a sine an octave above it. The main tone is still at about a third of its level
// when the length runs out, so the release is what ends it; the octave fades much sooner and only
// brightens the start.
void beepAt(Sound& s, double t, double f, double length, double amp) {
    play(s, {.start = t,
             .length = length,
             .freq = f,
             .wave = Wave::Triangle,
             .amp = amp,
             .attack = 0.004,
             .release = 0.03,
             .decay = length * 0.9});
    play(s, {.start = t,
             .length = length,
             .freq = f * 2,
             .amp = amp * 0.25,
             .attack = 0.004,
             .release = 0.03,
             .decay = length * 0.4});
}

} // namespace

Sound gameMenuTap() {
    Sound s(0.08);
    // The glide is exponential, so halfway through it passes about 1237 Hz, the geometric mean of
    // 1700 and 900. The 7 ms decay makes the start of the fall count most.
    play(s, {.start = 0,
             .length = 0.03,
             .freq = 1700,
             .freqEnd = 900,
             .amp = 0.6,
             .attack = 0.0008,
             .release = 0.01,
             .decay = 0.007});
    noise(s, {.start = 0,
              .length = 0.012,
              .amp = 0.25,
              .attack = 0.0005,
              .release = 0.006,
              .centre = 4000,
              .q = 1.0,
              .seed = 3});
    return finish(s, soft);
}

Sound menuTap() {
    Sound s(0.1);
    play(s, {.start = 0,
             .length = 0.05,
             .freq = 1100,
             .freqEnd = 520,
             .amp = 0.6,
             .attack = 0.001,
             .release = 0.015,
             .decay = 0.012});
    // The lower triangle outlasts the falling sine by 10 ms and gives the tap some body.
    play(s, {.start = 0,
             .length = 0.06,
             .freq = 300,
             .wave = Wave::Triangle,
             .amp = 0.25,
             .attack = 0.001,
             .release = 0.02,
             .decay = 0.015});
    return finish(s, soft);
}

Sound clik() {
    Sound s(0.05);
    // With no decay given, the burst is shaped by its ramps alone: 0.4 ms up, and a release over
    // the last 4 of its 8 ms.
    noise(s, {.start = 0,
              .length = 0.008,
              .amp = 0.5,
              .attack = 0.0004,
              .release = 0.004,
              .centre = 5200,
              .q = 1.5,
              .seed = 5});
    play(s, {.start = 0,
             .length = 0.015,
             .freq = 2600,
             .amp = 0.4,
             .attack = 0.0005,
             .release = 0.006,
             .decay = 0.004});
    return finish(s, soft);
}

Sound redDot() {
    Sound s(0.08);
    // The pitch rises by only about 1.3 semitones, enough to sound like something arriving without
    // becoming a sweep.
    play(s, {.start = 0,
             .length = 0.06,
             .freq = 1760,
             .freqEnd = 1900,
             .amp = 0.5,
             .attack = 0.001,
             .release = 0.02,
             .decay = 0.018});
    return finish(s, soft + 2);
}

Sound tick() {
    Sound s(0.08);
    play(s, {.start = 0,
             .length = 0.05,
             .freq = 1600,
             .amp = 0.6,
             .attack = 0.0005,
             .release = 0.015,
             .decay = 0.012});
    noise(s, {.start = 0,
              .length = 0.006,
              .amp = 0.3,
              .attack = 0.0004,
              .release = 0.003,
              .centre = 3200,
              .q = 2,
              .seed = 9});
    // An offset in dB from the shared target, here -21 dBFS, so a change to soft moves the related
    // sounds together.
    return finish(s, soft + 3);
}

Sound timer() {
    Sound s(0.12);
    play(s, {.start = 0,
             .length = 0.07,
             .freq = 2000,
             .amp = 0.5,
             .attack = 0.0005,
             .release = 0.02,
             .decay = 0.015});
    // An octave below the first tone, and longer with a slower decay, so the sound starts bright
    // and ends on the lower note.
    play(s, {.start = 0,
             .length = 0.1,
             .freq = 1000,
             .wave = Wave::Triangle,
             .amp = 0.4,
             .attack = 0.0005,
             .release = 0.03,
             .decay = 0.025});
    return finish(s, normal);
}

Sound beep() {
    Sound s(0.2);
    play(s, {.start = 0,
             .length = 0.16,
             .freq = 1320,
             .amp = 0.6,
             .attack = 0.003,
             .release = 0.04,
             .decay = 0.09});
    // The octave partial stops at 0.12 s and decays faster than the main tone, so the brightness
    // goes first.
    play(s, {.start = 0,
             .length = 0.12,
             .freq = 2640,
             .amp = 0.18,
             .attack = 0.003,
             .release = 0.03,
             .decay = 0.05});
    return finish(s, normal);
}

Sound error() {
    Sound s(0.45);
    play(s, {.start = 0,
             .length = 0.38,
             .freq = 110,
             .wave = Wave::Square,
             .amp = 0.45,
             .attack = 0.004,
             .release = 0.06,
             .decay = 0.5,
             .cutoff = 1400});
    // 6 Hz above the square's 110 Hz, so the fundamentals beat six times a second; this roughness
    // makes the buzz. With a 0.5 s decay both layers are still near half level at the end, and the
    // shared release stops them together.
    play(s, {.start = 0,
             .length = 0.38,
             .freq = 116,
             .wave = Wave::Saw,
             .amp = 0.35,
             .attack = 0.004,
             .release = 0.06,
             .decay = 0.5,
             .cutoff = 1400});
    return finish(s, normal);
}

Sound mistake() {
    Sound s(0.75);
    play(s, {.start = 0,
             .length = 0.2,
             .freq = 330,
             .wave = Wave::Saw,
             .amp = 0.4,
             .attack = 0.004,
             .release = 0.03,
             .cutoff = 1800,
             .detune = 12});
    // Starts exactly where the first note ends, a fifth lower (330 to 220 Hz), then sags to 200 Hz
    // while its filter closes from 1600 to 500 Hz.
    play(s, {.start = 0.2,
             .length = 0.45,
             .freq = 220,
             .freqEnd = 200,
             .wave = Wave::Saw,
             .amp = 0.45,
             .attack = 0.004,
             .release = 0.15,
             .cutoff = 1600,
             .cutoffEnd = 500,
             .detune = 12});
    // A low drone under both notes. Its 0.65 s is the sum of their lengths (0.2 + 0.45), so it
    // must change when either of them does.
    play(s, {.start = 0,
             .length = 0.65,
             .freq = 82,
             .wave = Wave::Square,
             .amp = 0.2,
             .attack = 0.004,
             .release = 0.15,
             .cutoff = 400});
    return finish(s, normal);
}

Sound perfect() {
    Sound s(0.9);
    const int notes[] = {84, 88, 91, 96}; // C6 E6 G6 C7
    // Notes enter 75 ms apart but ring for 250 ms, so they overlap into a chord. The last starts
    // at 0.225 s and rings for 0.6 s, ending at 0.825 s inside the 0.9 s buffer; anything past the
    // end would be dropped.
    for (int i = 0; i < 4; ++i)
        bell(s, 0.075 * i, midi(notes[i]), 0.5, i == 3 ? 0.6 : 0.25);
    return finish(s, normal);
}

Sound award() {
    Sound s(1.5);
    // A short brass call: G, C, E, then a held G major chord.
    const int lead[] = {79, 84, 88};
    // Each note lasts 10 ms longer than the 0.12 s step, so one's release overlaps the next one's
    // attack and no gap opens between them.
    for (int i = 0; i < 3; ++i)
        play(s, {.start = 0.12 * i,
                 .length = 0.13,
                 .freq = midi(lead[i]),
                 .wave = Wave::Saw,
                 .amp = 0.35,
                 .attack = 0.01,
                 .release = 0.03,
                 .cutoff = 3200,
                 .detune = 6});
    // Enters on the step after the third lead note (3 * 0.12 = 0.36 s). Four voices sound at once,
    // hence the lower amp for each, and the closing filter darkens the chord as it fades.
    for (int n : {79, 83, 86, 91})
        play(s, {.start = 0.36,
                 .length = 1.0,
                 .freq = midi(n),
                 .wave = Wave::Saw,
                 .amp = 0.2,
                 .attack = 0.02,
                 .release = 0.45,
                 .cutoff = 3000,
                 .cutoffEnd = 1200,
                 .detune = 7,
                 .vibrato = 0.08,
                 .vibratoRate = 5.5});
    // An octave above the chord's top note (91 + 12), struck with the chord to give it a bright
    // edge.
    bell(s, 0.36, midi(103), 0.15, 0.9);
    return finish(s, loud);
}

Sound completeBox() {
    Sound s(0.3);
    // Rises by a fifth, from 520 to 780 Hz. With no decay it holds its level until its release
    // begins at 0.05 s, which is just when the bell enters at 1040 Hz, an octave above the
    // starting pitch.
    play(s, {.start = 0,
             .length = 0.06,
             .freq = 520,
             .freqEnd = 780,
             .amp = 0.5,
             .attack = 0.002,
             .release = 0.01});
    bell(s, 0.05, 1040, 0.4, 0.2);
    return finish(s, normal);
}

Sound emptyBox() {
    Sound s(0.25);
    // A falling sine makes the thud; the 60 ms decay brings it down to about 8% before the release
    // starts at 0.15 s.
    play(s, {.start = 0,
             .length = 0.2,
             .freq = 180,
             .freqEnd = 110,
             .amp = 0.6,
             .attack = 0.002,
             .release = 0.05,
             .decay = 0.06});
    noise(s, {.start = 0,
              .length = 0.05,
              .amp = 0.25,
              .attack = 0.001,
              .release = 0.02,
              .centre = 450,
              .q = 0.8,
              .seed = 13});
    return finish(s, normal - 2);
}

Sound roundStart() {
    Sound s(1.0);
    // The sweep swells for 0.3 s and leads into the bells. They strike at 0.44 s, when the noise
    // is at a fifth of its level and 10 ms from its end, so no gap is heard. If the noise length
    // changes, the bell times must follow.
    noise(s, {.start = 0,
              .length = 0.45,
              .amp = 0.35,
              .attack = 0.3,
              .release = 0.05,
              .centre = 400,
              .centreEnd = 4000,
              .q = 2.5,
              .seed = 17});
    bell(s, 0.44, midi(81), 0.5, 0.5);
    bell(s, 0.44, midi(88), 0.3, 0.5);
    return finish(s, normal);
}

Sound countdown() {
    // Beeps with the countdown's signs: 3 at 0 s, 2 at 0.5 s, 1 at 1 s, GO at 1.5 s.
    Sound s(2.1);
    for (int i = 0; i < 3; ++i)
        beepAt(s, 0.5 * i, 660, 0.16, 0.5);
    // The fourth step of the same half-second grid, an octave above the other beeps and nearly
    // three times as long. It ends at 1.95 s, within the 2.1 s buffer.
    beepAt(s, 1.5, 1320, 0.45, 0.55);
    return finish(s, normal);
}

Sound go() {
    Sound s(0.6);
    noise(s, {.start = 0,
              .length = 0.2,
              .amp = 0.2,
              .attack = 0.15,
              .release = 0.03,
              .centre = 800,
              .centreEnd = 3500,
              .q = 2,
              .seed = 19});
    // Both beeps enter just before the whoosh starts its release at 0.17 s. The second is a fifth
    // above (1980 = 1.5 * 1320), softer and shorter, so it colours the first instead of sounding
    // like another note.
    beepAt(s, 0.16, 1320, 0.4, 0.5);
    beepAt(s, 0.16, 1980, 0.3, 0.2);
    return finish(s, normal);
}

Sound menuDown() {
    Sound s(0.95);
    // The level ramps up for 0.35 s, holds for 0.2 s and ramps down for 0.35 s, so the direction
    // of the sweep is what tells this sound from menuUp. Keep the two sets of numbers mirrored.
    noise(s, {.start = 0,
              .length = 0.9,
              .amp = 0.6,
              .attack = 0.35,
              .release = 0.35,
              .centre = 280,
              .centreEnd = 3200,
              .q = 1.6,
              .seed = 23});
    return finish(s, normal - 2);
}

Sound menuUp() {
    Sound s(0.95);
    // The same envelope as menuDown with the sweep's ends swapped. The different seed gives it its
    // own noise sequence.
    noise(s, {.start = 0,
              .length = 0.9,
              .amp = 0.6,
              .attack = 0.35,
              .release = 0.35,
              .centre = 3200,
              .centreEnd = 280,
              .q = 1.6,
              .seed = 29});
    return finish(s, normal - 2);
}

Sound facebook() {
    Sound s(0.3);
    play(s, {.start = 0,
             .length = 0.14,
             .freq = 420,
             .freqEnd = 1250,
             .amp = 0.5,
             .attack = 0.003,
             .release = 0.05});
    // Strikes at the glide's target pitch while the glide is still fading out, so the rise seems
    // to land on the bell.
    bell(s, 0.12, 1250, 0.2, 0.15);
    return finish(s, normal);
}

Sound cardFlipUp() {
    Sound s(0.12);
    // A brush of noise whose band rises; cardFlipBack uses the same envelope with a falling band,
    // so the pair is told apart by direction.
    noise(s, {.start = 0,
              .length = 0.08,
              .amp = 0.6,
              .attack = 0.01,
              .release = 0.04,
              .centre = 1500,
              .centreEnd = 4200,
              .q = 1.4,
              .seed = 31});
    return finish(s, normal - 3);
}

Sound cardFlipBack() {
    Sound s(0.12);
    noise(s, {.start = 0,
              .length = 0.08,
              .amp = 0.6,
              .attack = 0.01,
              .release = 0.04,
              .centre = 4200,
              .centreEnd = 1400,
              .q = 1.4,
              .seed = 37});
    return finish(s, normal - 3);
}

Sound cardMatch() {
    Sound s(0.5);
    // Two equal bells a fifth apart (seven semitones). The second enters after 80 ms while the
    // first still rings.
    bell(s, 0, midi(88), 0.45, 0.35);
    bell(s, 0.08, midi(95), 0.45, 0.35);
    return finish(s, normal);
}

Sound boxCollide() {
    Sound s(0.2);
    play(s, {.start = 0,
             .length = 0.15,
             .freq = 170,
             .freqEnd = 90,
             .amp = 0.7,
             .attack = 0.001,
             .release = 0.04,
             .decay = 0.04});
    // The 25 ms burst supplies the hard contact, and the falling sine under it supplies the
    // weight.
    noise(s, {.start = 0,
              .length = 0.025,
              .amp = 0.3,
              .attack = 0.0005,
              .release = 0.015,
              .centre = 1300,
              .q = 1,
              .seed = 41});
    return finish(s, normal);
}

Sound robot() {
    Sound s(1.1);
    // Vibrato at 22 Hz is too fast to hear as a wobble in pitch and turns into a rattle. A depth
    // of 0.6 semitones moves the 70 Hz start by about 2.5 Hz either way.
    play(s, {.start = 0,
             .length = 1.0,
             .freq = 70,
             .freqEnd = 95,
             .wave = Wave::Square,
             .amp = 0.4,
             .attack = 0.05,
             .release = 0.2,
             .cutoff = 900,
             .vibrato = 0.6,
             .vibratoRate = 22});
    // Starts at three times the square's pitch and ends slightly above that ratio (290 against 285
    // Hz), so the two layers drift apart as the motor speeds up.
    play(s, {.start = 0,
             .length = 1.0,
             .freq = 210,
             .freqEnd = 290,
             .wave = Wave::Saw,
             .amp = 0.15,
             .attack = 0.05,
             .release = 0.2,
             .cutoff = 1500,
             .vibrato = 0.4,
             .vibratoRate = 22});
    noise(s, {.start = 0,
              .length = 1.0,
              .amp = 0.15,
              .attack = 0.05,
              .release = 0.2,
              .centre = 900,
              .q = 3,
              .seed = 43});
    // A thump as the movement stops. It starts 40 ms before the other layers end, when their
    // release has nearly silenced them.
    play(s, {.start = 0.96,
             .length = 0.08,
             .freq = 140,
             .freqEnd = 80,
             .amp = 0.5,
             .attack = 0.001,
             .release = 0.03,
             .decay = 0.025});
    return finish(s, normal - 1);
}

Sound cubeFlip() {
    Sound s(0.3);
    noise(s, {.start = 0,
              .length = 0.18,
              .amp = 0.5,
              .attack = 0.06,
              .release = 0.06,
              .centre = 600,
              .centreEnd = 2600,
              .q = 1.5,
              .seed = 47});
    // The click lands as the whoosh runs out, 10 ms before its end, and marks the end of the turn.
    play(s, {.start = 0.17,
             .length = 0.04,
             .freq = 1400,
             .freqEnd = 800,
             .amp = 0.3,
             .attack = 0.0008,
             .release = 0.01,
             .decay = 0.01});
    return finish(s, normal - 2);
}

// Picks one of three unrelated sounds; any n other than 1 or 2 gets the scatter of blips. The
// buffer is 1 s for all of them, and finish cuts it to the length each one needs.
Sound transition(int n) {
    Sound s(1.0);
    if (n == 1) {
        noise(s, {.start = 0,
                  .length = 0.6,
                  .amp = 0.5,
                  .attack = 0.1,
                  .release = 0.35,
                  .centre = 2600,
                  .centreEnd = 600,
                  .q = 2.0,
                  .seed = 53});
        // A faint sine falling by an octave inside the noise gives the whoosh a pitch.
        play(s, {.start = 0,
                 .length = 0.5,
                 .freq = 1200,
                 .freqEnd = 600,
                 .amp = 0.12,
                 .attack = 0.05,
                 .release = 0.2});
    } else if (n == 2) {
        const int notes[] = {76, 79, 83, 88};
        for (int i = 0; i < 4; ++i)
            bell(s, 0.06 * i, midi(notes[i]), 0.3, 0.3);
        noise(s, {.start = 0,
                  .length = 0.35,
                  .amp = 0.12,
                  .attack = 0.1,
                  .release = 0.2,
                  .centre = 6000,
                  .q = 1,
                  .seed = 59});
    } else {
        // The blocks' flicker: a scatter of short blips.
        const double times[] = {0.0, 0.05, 0.13, 0.17, 0.26, 0.31, 0.42};
        const double freqs[] = {1900, 1500, 2300, 1200, 2100, 1700, 1400};
        // The count must match both tables. The closest start times are 40 ms apart and a blip
        // lasts 35 ms, so blips never overlap. The level falls from 0.45 to 0.21 across the seven.
        for (int i = 0; i < 7; ++i)
            play(s, {.start = times[i],
                     .length = 0.035,
                     .freq = freqs[i],
                     .wave = Wave::Triangle,
                     .amp = 0.45 - 0.04 * i,
                     .attack = 0.001,
                     .release = 0.01,
                     .decay = 0.012});
    }
    return finish(s, normal - 3);
}

namespace {

// A bar-by-bar chord plan drives both loops.
struct Chord {
    int root;               // MIDI note of the bass
    std::vector<int> tones; // MIDI notes of the pad and the arpeggio
};

} // namespace

Sound menuLoop() {
    // 96 beats a minute, sixteen bars of four beats: 40 s.
    const double beat = 60.0 / 96.0, bar = 4 * beat;
    const int bars = 16;
    // The length must be a whole number of bars, or the beat would stumble where the loop
    // restarts.
    Sound s(bars * bar, true);
    const std::vector<Chord> plan = {
        {45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
    for (int b = 0; b < bars; ++b) {
        // Each chord holds for two bars, so the plan takes eight bars and is played twice: bars 0
        // and 1 use entry 0, bars 6 and 7 entry 3, and bar 8 starts over.
        const Chord& c = plan[static_cast<size_t>((b / 2) % 4)];
        const double t = b * bar;
        const bool last = b == bars - 1;
        if (b % 2 == 0) {
            std::vector<double> f;
            for (int n : c.tones)
                f.push_back(midi(n));
            // Started once per chord, and 0.6 s longer than its two bars so that it fades under
            // the next one. The pad from bar 14 runs to 40.6 s, and its last 0.6 s wraps to the
            // start of the loop, joining the end to the beginning.
            pad(s, t, 2 * bar + 0.6, f, 0.22);
        }
        bass(s, t, midi(c.root), 0.30, beat * 1.9);
        bass(s, t + 2 * beat, midi(c.root), 0.26, beat * 1.8);
        kick(s, t, 0.35);
        if (b % 4 == 3)
            kick(s, t + 2.5 * beat, 0.25);
        // Arpeggio in eighths over two octaves; the loop's last bar lets go early.
        const int steps = last ? 6 : 8;
        for (int i = 0; i < steps; ++i) {
            // The upper octave comes first: over tones 57, 60, 64 the steps play 81, 84, 88, then
            // 69, 72, 76, then 81 and 84.
            const int octave = (i / 3) % 2 ? 12 : 24;
            const int n = c.tones[static_cast<size_t>(i % 3)] + octave;
            pluck(s, t + i * beat / 2, midi(n), 0.16, beat * 0.9);
            // Hats fall on the off-beat eighths. The bar and step form a seed that differs for
            // each hat, so the noise does not repeat exactly from one to the next.
            if (i % 2 == 1)
                hat(s, t + i * beat / 2, 0.05, 0.05, static_cast<uint32_t>(b * 8 + i));
        }
    }
    // finish is not used here because trimming the tail could shorten the loop and break its bar
    // length. Levelling comes last so that it measures the finished mix.
    s.fadeEdges(0.015, 0.015);
    s.normalise(-20, peakDb);
    return s;
}

Sound levelLoop() {
    // 128 beats a minute, sixteen bars: 30 s exactly.
    const double beat = 60.0 / 128.0, bar = 4 * beat;
    const int bars = 16;
    Sound s(bars * bar, true);
    const std::vector<Chord> plan = {
        {40, {64, 67, 71}}, {36, {64, 67, 72}}, {43, {62, 67, 71}}, {38, {62, 66, 69}}};
    const int melody[] = {76, 74, 71, 74, 76, 79, 78, 74};
    for (int b = 0; b < bars; ++b) {
        // One chord per bar here, so the four-bar plan is played four times.
        const Chord& c = plan[static_cast<size_t>(b % 4)];
        const double t = b * bar;
        const bool last = b == bars - 1;
        for (int k = 0; k < 4; ++k) {
            // The last bar leaves out its fourth kick but keeps the snare on that beat, which
            // works as a small pick-up into the restart.
            if (!(last && k == 3))
                kick(s, t + k * beat, 0.45);
            if (k % 2 == 1)
                snare(s, t + k * beat, 0.22);
        }
        for (int i = 0; i < 8; ++i) {
            if (last && i >= 6)
                break;
            // Every fourth eighth jumps up a fifth, for example from 40 to 47. A note lasts 0.45
            // of a beat in a half-beat step, so a short gap separates the notes.
            bass(s, t + i * beat / 2, midi(c.root + (i % 4 == 3 ? 7 : 0)), 0.32, beat * 0.45);
            // Placed a sixteenth after each bass note, filling the space between two of them.
            hat(s, t + i * beat / 2 + beat / 4, 0.07, 0.04, static_cast<uint32_t>(b * 16 + i));
        }
        std::vector<double> f;
        for (int n : c.tones)
            f.push_back(midi(n));
        // Runs 0.3 s past the bar to blend with the next chord; in the last bar that part wraps to
        // the start of the loop.
        pad(s, t, bar + 0.3, f, 0.12);
        // Sixteenth arpeggio, then a short tune over the second half.
        for (int i = 0; i < 16; ++i) {
            // The last bar stops after three beats, as the bass does, leaving room before the
            // restart.
            if (last && i >= 12)
                break;
            // Climbs the three tones, then repeats them an octave up: 64, 67, 71, 76, 79, 83, and
            // round again.
            const int n = c.tones[static_cast<size_t>(i % 3)] + 12 * ((i / 3) % 2);
            pluck(s, t + i * beat / 4, midi(n), 0.09, beat * 0.35);
        }
        // The tune waits for bar 8 and rests in the last bar. Each bar takes one melody note for
        // its first half and the note two semitones below for its second, such as 76 then 74.
        if (b >= 8 && !last) {
            const int n = melody[static_cast<size_t>((b - 8) % 8)];
            play(s, {.start = t,
                     .length = beat * 1.8,
                     .freq = midi(n),
                     .wave = Wave::Square,
                     .amp = 0.10,
                     .attack = 0.01,
                     .release = 0.15,
                     .cutoff = 2600,
                     .detune = 5,
                     .vibrato = 0.1,
                     .vibratoRate = 5});
            play(s, {.start = t + 2 * beat,
                     .length = beat * 1.8,
                     .freq = midi(n - 2),
                     .wave = Wave::Square,
                     .amp = 0.10,
                     .attack = 0.01,
                     .release = 0.15,
                     .cutoff = 2600,
                     .detune = 5,
                     .vibrato = 0.1,
                     .vibratoRate = 5});
        }
    }
    s.fadeEdges(0.015, 0.015);
    s.normalise(-19, peakDb);
    return s;
}

} // namespace gen::sfx
