#include "MarbleTexture.h"

#include "TextureSampler.h"
#include "TileableNoise.h"

#include <cmath>
#include <numbers>

namespace {

// Nearness to the zero crossings of a warped wave: 1 on a vein, falling off beside it.
double veinProfile(double phase) {
    return 1.0 - std::abs(std::sin(phase));
}

// Nearness to the creases of noise folded about zero: a network of soft,
// branching threads, like the fine veins that run between marble's main ones.
double crackProfile(double value) {
    return std::clamp(1.0 - std::abs(value) * 2.5, 0.0, 1.0);
}

} // namespace

QImage makeMarbleTexture(int size, const MarbleLook& look, int scale) {
    const TileableNoise warpNoise(look.seed);
    const TileableNoise secondWarp(look.seed ^ 0x5bd1e995u);
    const TileableNoise cloudNoise(look.seed ^ 0x27d4eb2fu);
    const TileableNoise fadeNoise(look.seed ^ 0x165667b1u);
    const TileableNoise crackNoise(look.seed ^ 0x9e3779b9u);
    const TileableNoise grainNoise(look.seed ^ 0x85ebca6bu);
    const double twoPi = 2.0 * std::numbers::pi;

    // A denser picture needs fewer samples per pixel for the same smoothness.
    const QImage raw = sampleTexture(size * scale, scale == 1 ? 3 : 2, [&](double u, double v) {
        // Whole numbers of waves and noise periods across the tile keep
        // everything continuous at the seams. The main veins drift diagonally
        // through the stone, bent and torn by two layers of turbulence.
        const double warp = warpNoise.fbm(u * 3, v * 3, 3, 3, 5, 0.55);
        const double warp2 = secondWarp.fbm(u * 5, v * 5, 5, 5, 4, 0.5);
        const double major = veinProfile(twoPi * (u + 2 * v) + warp * 3.6 + warp2 * 1.0);
        const double minor = veinProfile(twoPi * (3 * u - v) + warp2 * 4.0 + warp * 1.5);
        const double cracks =
            crackProfile(crackNoise.fbm(u * 5 + warp * 0.3, v * 5 + warp * 0.3, 5, 5, 3, 0.45));
        // Veins swell, thin out and vanish along their length.
        const double fade = smoothstep(-0.15, 0.4, fadeNoise.fbm(u * 3, v * 3, 3, 3, 3));
        const double fade2 = smoothstep(0.05, 0.45, fadeNoise.fbm(u * 4 + 0.5, v * 4 + 0.5, 4, 4, 3));
        const double fade3 = smoothstep(0.0, 0.5, secondWarp.fbm(u * 4 + 0.25, v * 4 + 0.75, 4, 4, 2));
        // Broad, soft bands with a little more body along their middle, not
        // hairlines: the stone's veins are seen through its polish.
        const double veins = fade * (std::pow(major, 9.0) * 0.7 + std::pow(major, 3.0) * 0.25) +
                             fade2 * std::pow(minor, 16.0) * 0.4 + fade3 * std::pow(cracks, 4.0) * 0.25;
        // Soft clouding at two scales, small enough that no square is much
        // darker than another.
        const double cloud = cloudNoise.fbm(u * 6, v * 6, 6, 6, 4, 0.55);
        const double grain = grainNoise.noise(u * 90, v * 90, 90, 90);

        Rgb c = mix(look.base, look.cloud, std::clamp(0.5 + cloud * look.cloudStrength, 0.0, 1.0));
        c = mix(c, look.vein, std::clamp(veins * look.veinStrength, 0.0, 1.0));
        return c * (1.0 + grain * 0.005);
    });
    return evenedOut(raw, size / 20 * scale);
}

MarbleLook ivoryMarble() {
    return {0x1e0a7c3bu, {238, 230, 212}, {220, 208, 184}, {150, 140, 124}, 0.75, 0.42};
}

MarbleLook greenMarble() {
    return {0x3c9d2e41u, {104, 128, 106}, {66, 92, 76}, {170, 192, 166}, 0.6, 0.45};
}
