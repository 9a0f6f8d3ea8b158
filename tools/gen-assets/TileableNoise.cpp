/*
 * Implements the wrapped lattice noise. Each lattice corner gets a gradient angle by hashing its
 * wrapped coordinates with a seed made from m_seed and the periods. noise blends the dot products
 * of the four corners with a quintic fade. sumOctaves stacks octaves at doubling frequency and
 * period; fbm sums signed values and turbulence sums absolute ones.
 */
#include "TileableNoise.h"

#include <cmath>
#include <numbers>

namespace {

// Unsigned multiplication wraps modulo 2^32, so the same inputs give the same hash on every
// compiler and machine.
std::uint32_t hash3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// For v = -1 and period 3, the remainder is -1, which becomes 2.
int wrap(int v, int period) {
    const int m = v % period;
    return m < 0 ? m + period : m;
}

// 6t^5 - 15t^4 + 10t^3 goes from 0 to 1 with zero first and second derivatives at both ends, so
// cells join without creases; fade(0.5) = 0.5.
double fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

} // namespace

double TileableNoise::gradientDot(int ix, int iy, double dx, double dy, std::uint32_t octaveSeed) const {
    const std::uint32_t h = hash3(std::uint32_t(ix), std::uint32_t(iy), octaveSeed);
    // Dividing by 2^32 maps the full hash range onto an angle in [0, 2π).
    const double angle = double(h) * (2.0 * std::numbers::pi / 4294967296.0);
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

double TileableNoise::noise(double x, double y, int periodX, int periodY) const {
    const double fx = std::floor(x), fy = std::floor(y);
    const int x0 = int(fx), y0 = int(fy);
    const double dx = x - fx, dy = y - fy;
    // With periodX 4 and x in [3, 4), ax is 3 and bx is 0. The right corner reuses the gradient of
    // the lattice's first column, which makes the tile seamless.
    const int ax = wrap(x0, periodX), bx = wrap(x0 + 1, periodX);
    const int ay = wrap(y0, periodY), by = wrap(y0 + 1, periodY);
    // The periods go into the seed, and sumOctaves doubles them, so each octave draws its own
    // gradients.
    const std::uint32_t s = hash3(m_seed, std::uint32_t(periodX), std::uint32_t(periodY));

    const double n00 = gradientDot(ax, ay, dx, dy, s);
    const double n10 = gradientDot(bx, ay, dx - 1.0, dy, s);
    const double n01 = gradientDot(ax, by, dx, dy - 1.0, s);
    const double n11 = gradientDot(bx, by, dx - 1.0, dy - 1.0, s);
    const double u = fade(dx), v = fade(dy);
    const double top = n00 + (n10 - n00) * u;
    const double bottom = n01 + (n11 - n01) * u;
    return (top + (bottom - top) * v) * std::numbers::sqrt2;
}

// norm is the sum of the amplitudes. With three octaves and gain 0.5, the weights are 1, 0.5 and
// 0.25 and norm is 1.75.
double TileableNoise::sumOctaves(double x, double y, int periodX, int periodY, int octaves, double gain,
                                 bool absolute) const {
    double sum = 0, amplitude = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        const double n = noise(x, y, periodX, periodY);
        sum += amplitude * (absolute ? std::abs(n) : n);
        norm += amplitude;
        amplitude *= gain;
        x *= 2;
        y *= 2;
        // The periods double along with the coordinates, so every octave still repeats over the
        // same tile.
        periodX *= 2;
        periodY *= 2;
    }
    return sum / norm;
}

double TileableNoise::fbm(double x, double y, int periodX, int periodY, int octaves, double gain) const {
    return sumOctaves(x, y, periodX, periodY, octaves, gain, false);
}

double TileableNoise::turbulence(double x, double y, int periodX, int periodY, int octaves,
                                 double gain) const {
    return sumOctaves(x, y, periodX, periodY, octaves, gain, true);
}
