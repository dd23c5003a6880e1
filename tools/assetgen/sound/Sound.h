#pragma once
// A mono sound being synthesised: 44.1 kHz float samples. A loop wraps
// whatever runs past its end back to its start, so it repeats seamlessly.
#include <string>
#include <vector>

namespace gen {

class Sound {
  public:
    static constexpr int rate = 44100;

    Sound(double seconds, bool loop = false);

    bool loops() const { return m_loop; }
    size_t size() const { return m_samples.size(); }
    double seconds() const { return static_cast<double>(m_samples.size()) / rate; }
    const std::vector<float>& samples() const { return m_samples; }

    // Adds v at sample i (wrapping for loops, dropped past the end otherwise).
    void add(long i, double v);
    float at(size_t i) const { return m_samples[i]; }
    void set(size_t i, float v) { m_samples[i] = v; }

    double peak() const;
    double rms() const; // over the part that is not near silence
    // Scales to the given RMS (in dBFS) unless that would push the peak past `peakDb`.
    void normalise(double rmsDb, double peakDb);
    void fadeEdges(double inSeconds, double outSeconds);
    // Drops the silent tail of a one-shot effect (keeping `keep` seconds after it).
    void trimTail(double keep = 0.02);

    bool writeWav(const std::string& path) const;

  private:
    std::vector<float> m_samples;
    bool m_loop;
};

} // namespace gen
