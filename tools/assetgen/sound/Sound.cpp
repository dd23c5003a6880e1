/*
 * Holds a mono sound as float samples, mixes values into it, adjusts its level and ends, and
 * writes it as 16-bit WAV. Samples may exceed 1 while mixing, because clamping happens only in
 * writeWav.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace gen {

// At least one sample exists even for zero seconds, so the wrap in add() never divides by zero.
Sound::Sound(double seconds, bool loop)
    : m_samples(static_cast<size_t>(std::max(1.0, std::round(seconds * rate))), 0.0f), m_loop(loop) {}

void Sound::add(long i, double v) {
    const long n = static_cast<long>(m_samples.size());
    // A loop wraps at both ends: with 100 samples, -3 becomes 97 and 105 becomes 5. Otherwise
    // positions outside the sound are dropped.
    if (m_loop)
        i = ((i % n) + n) % n;
    else if (i < 0 || i >= n)
        return;
    m_samples[static_cast<size_t>(i)] += static_cast<float>(v);
}

double Sound::peak() const {
    double p = 0;
    for (float s : m_samples)
        p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

double Sound::rms() const {
    // RMS over 10 ms windows that are not near silence, so a short effect
    // with a long quiet tail is not judged too soft.
    const size_t win = rate / 100;
    const double floor = peak() * 0.05;
    double sum = 0;
    size_t count = 0;
    for (size_t start = 0; start + win <= m_samples.size(); start += win) {
        double w = 0, mx = 0;
        for (size_t i = start; i < start + win; ++i) {
            w += m_samples[i] * m_samples[i];
            mx = std::max(mx, static_cast<double>(std::fabs(m_samples[i])));
        }
        if (mx < floor)
            continue;
        sum += w;
        count += win;
    }
    // A sound that is silent or shorter than one window gives 0, which makes normalise leave it
    // unchanged.
    return count ? std::sqrt(sum / count) : 0.0;
}

void Sound::normalise(double rmsDb, double peakDb) {
    const double r = rms(), p = peak();
    if (r <= 0 || p <= 0)
        return;
    double gain = std::pow(10.0, rmsDb / 20.0) / r;
    // The smaller gain wins, so the peak limit overrides loudness. With RMS 0.1 and peak 0.8,
    // targets of -14 and -1 dB ask for gains of about 2.0 and 1.11, and 1.11 is used.
    gain = std::min(gain, std::pow(10.0, peakDb / 20.0) / p);
    for (float& s : m_samples)
        s = static_cast<float>(s * gain);
}

// The first and last samples become exactly zero. A length of 0 skips its loop, and so its
// division.
void Sound::fadeEdges(double in, double out) {
    const size_t n = m_samples.size();
    const size_t a = std::min(n, static_cast<size_t>(in * rate)),
                 b = std::min(n, static_cast<size_t>(out * rate));
    for (size_t i = 0; i < a; ++i)
        m_samples[i] *= static_cast<float>(i) / a;
    for (size_t i = 0; i < b; ++i)
        m_samples[n - 1 - i] *= static_cast<float>(i) / b;
}

void Sound::trimTail(double keep) {
    const double threshold = peak() * 0.002;
    size_t last = m_samples.size();
    while (last > 0 && std::fabs(m_samples[last - 1]) <= threshold)
        --last;
    // Keeps the requested time after the last sample above 0.2% of the peak, but never beyond the
    // original end.
    last = std::min(m_samples.size(), last + static_cast<size_t>(keep * rate));
    m_samples.resize(std::max<size_t>(last, 1));
    // End on silence so the tail cannot click.
    fadeEdges(0.0, std::min(0.01, seconds() / 4));
}

bool Sound::writeWav(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const uint32_t dataBytes = static_cast<uint32_t>(m_samples.size() * 2);
    // These write the bytes in memory order, which matches WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The size field counts what follows it: 36 more header bytes and the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    std::vector<int16_t> pcm(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(m_samples[i], -1.0f, 1.0f) * 32767.0f));
    const bool ok = std::fwrite(pcm.data(), 2, pcm.size(), f) == pcm.size();
    // Closing flushes the buffer, so a full disk may show up only here.
    return std::fclose(f) == 0 && ok;
}

} // namespace gen
