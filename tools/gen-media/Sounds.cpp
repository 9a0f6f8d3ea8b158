#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

// One struck bell-like note: a few partials, each dying away at its own rate, with a
// short attack so the strike does not click.
void AddStrike(std::vector<double>& out, double start, double frequency, double loudness) {
    struct Partial {
        double Ratio, Amplitude, Decay;
    };
    // A soft glockenspiel: the fundamental rings longest, the bright partials fade fast.
    const Partial partials[] = {{1.0, 1.0, 0.55}, {2.0, 0.28, 0.30}, {3.01, 0.10, 0.16}, {4.2, 0.05, 0.08}};
    const std::size_t first = std::size_t(start * SampleRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = double(i - first) / SampleRate;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (const Partial& part : partials)
            v += part.Amplitude * std::exp(-t / part.Decay) * std::sin(TwoPi * frequency * part.Ratio * t);
        out[i] += loudness * attack * v;
    }
}

void FadeOut(std::vector<double>& out, double seconds) {
    const std::size_t n = std::min(out.size(), std::size_t(seconds * SampleRate));
    for (std::size_t i = 0; i < n; ++i) out[out.size() - 1 - i] *= double(i) / double(n);
}

} // namespace

std::vector<double> ChimeSamples() {
    std::vector<double> out(std::size_t(0.9 * SampleRate), 0.0);
    AddStrike(out, 0.0, 783.99, 0.8);   // G5
    AddStrike(out, 0.12, 1046.50, 1.0); // C6, a fourth above: a friendly "done"
    FadeOut(out, 0.15);
    return out;
}

std::vector<double> BuzzSamples() {
    std::vector<double> out(std::size_t(0.26 * SampleRate), 0.0);
    // Two slightly detuned low saw tones beat against each other; the harmonics stop
    // well below the hiss region so the buzz stays dull rather than harsh.
    const double tones[] = {92.0, 97.5};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / SampleRate;
        double v = 0;
        for (double f : tones)
            for (int h = 1; h <= 24; ++h) v += std::sin(TwoPi * f * h * t) / std::pow(h, 1.3);
        const double envelope = std::min({1.0, t / 0.01, (0.26 - t) / 0.06});
        out[i] = v * std::max(0.0, envelope);
    }
    return out;
}

QByteArray WriteWav16(const std::vector<double>& samples, double peak) {
    double loudest = 0;
    for (double s : samples) loudest = std::max(loudest, std::abs(s));
    const double gain = loudest > 0 ? peak / loudest : 0;

    QByteArray out;
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](quint32 v) {
        for (int i = 0; i < 2; ++i) out.append(char((v >> (8 * i)) & 0xff));
    };
    const quint32 dataSize = quint32(samples.size() * 2);
    out.append("RIFF", 4);
    u32(36 + dataSize);
    out.append("WAVEfmt ", 8);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(SampleRate);
    u32(SampleRate * 2);
    u16(2);
    u16(16);
    out.append("data", 4);
    u32(dataSize);
    for (double s : samples) {
        const long v = std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767);
        u16(quint32(quint16(qint16(v))));
    }
    return out;
}
