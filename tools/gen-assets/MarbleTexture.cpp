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

} // namespace

QImage makeMarbleTexture(int size, const MarbleLook& look) {
    const TileableNoise warpNoise(look.seed);
    const TileableNoise secondWarp(look.seed ^ 0x5bd1e995u);
    const TileableNoise cloudNoise(look.seed ^ 0x27d4eb2fu);
    const TileableNoise fadeNoise(look.seed ^ 0x165667b1u);
    const TileableNoise grainNoise(look.seed ^ 0x9e3779b9u);
    const double twoPi = 2.0 * std::numbers::pi;

    return sampleTexture(size, 4, [&](double u, double v) {
        // Whole numbers of waves across the tile keep the veins continuous at the seams.
        const double warp = warpNoise.fbm(u * 2, v * 2, 2, 2, 3, 0.45);
        const double warp2 = secondWarp.fbm(u * 3, v * 3, 3, 3, 3, 0.5);
        const double major = veinProfile(twoPi * (u + v) + warp * 3.2);
        const double minor = veinProfile(twoPi * (2 * u - v) + warp2 * 4.0);
        // Veins come and go along their length.
        const double fade = smoothstep(-0.2, 0.45, fadeNoise.fbm(u * 2, v * 2, 2, 2, 3));
        const double fade2 = smoothstep(0.0, 0.5, fadeNoise.fbm(u * 3 + 0.5, v * 3 + 0.5, 3, 3, 3));
        const double veins = fade * (std::pow(major, 40.0) * 0.85 + std::pow(major, 6.0) * 0.18) +
                             fade2 * std::pow(minor, 90.0) * 0.55;
        const double cloud = cloudNoise.fbm(u * 2, v * 2, 2, 2, 5);
        const double grain = grainNoise.noise(u * 50, v * 50, 50, 50);

        Rgb c = mix(look.base, look.cloud, std::clamp(0.5 + cloud * look.cloudStrength, 0.0, 1.0));
        c = mix(c, look.vein, std::clamp(veins * look.veinStrength, 0.0, 1.0));
        return c * (1.0 + grain * 0.012);
    });
}

MarbleLook ivoryMarble() {
    return {0x1e0a7c3bu, {240, 231, 210}, {224, 209, 180}, {160, 146, 124}, 0.7, 1.0};
}

MarbleLook greenMarble() {
    return {0x3c9d2e41u, {106, 130, 106}, {62, 86, 72}, {186, 204, 180}, 0.65, 1.5};
}
