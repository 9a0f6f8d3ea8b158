#pragma once

#include <cstdint>

// Gradient noise on an integer lattice that wraps around, so a texture sampled
// over exactly one period joins seamlessly with its neighbouring tiles.
// Everything is derived from the seed by integer hashing: the same seed gives
// the same pattern on every run and every machine.
class TileableNoise {
public:
    explicit TileableNoise(std::uint32_t seed) : m_seed(seed) {}

    // One octave in about [-1, 1]; the lattice repeats every periodX by periodY cells.
    double noise(double x, double y, int periodX, int periodY) const;

    // Sum of octaves, each at twice the frequency (and twice the period) and
    // `gain` times the amplitude of the one before; normalised to about [-1, 1].
    double fbm(double x, double y, int periodX, int periodY, int octaves, double gain = 0.5) const;

    // Like fbm, but of absolute values: sharp creases, as in marble; about [0, 1].
    double turbulence(double x, double y, int periodX, int periodY, int octaves, double gain = 0.5) const;

private:
    // Octaves summed at doubling frequency and falling amplitude, of the noise or of its size.
    double sumOctaves(double x, double y, int periodX, int periodY, int octaves, double gain,
                      bool absolute) const;
    double gradientDot(int ix, int iy, double dx, double dy, std::uint32_t octaveSeed) const;

    std::uint32_t m_seed;
};
