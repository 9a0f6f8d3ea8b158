#include "WoodTexture.h"

#include "TextureSampler.h"
#include "TileableNoise.h"

#include <algorithm>
#include <cmath>

namespace {

// Walnut whose grain runs along u; periodic in u and v over the unit square.
class Walnut {
public:
    // `size` in pixels: the grain keeps its scale in pixels whatever the tile's size.
    explicit Walnut(int size) : rings(std::max(1, size / 10)), poreCount(std::max(1, size / 8)) {}
    Rgb operator()(double u, double v) const;

private:
    const TileableNoise warpNoise{0x57a1d00du};
    const TileableNoise fibreNoise{0x0f1b4e55u};
    const TileableNoise figureNoise{0x6e7c11a5u};
    const TileableNoise poreNoise{0x90a3f2c1u};

    // A whole number of rings down the tile, so the grain meets itself at the seams.
    const int rings;
    // Pores along the grain, a whole number of them across the tile.
    const int poreCount;

    const Rgb earlywood{138, 82, 46};
    const Rgb latewood{80, 42, 22};
    const Rgb deep{44, 21, 10};
};

Rgb Walnut::operator()(double u, double v) const {
    // Slow, long undulation of the grain, stronger in some places than others.
    const double warp =
        warpNoise.fbm(u * 1, v * 3, 1, 3, 3) * 3.5 + warpNoise.fbm(u * 2, v * 8, 2, 8, 2) * 0.6;
    const double g = v * rings + warp;
    const double t = g - std::floor(g);
    // Rings differ in width of tone and in darkness, and each fades in and out along its length.
    const double ringIndex = std::fmod(std::floor(g), double(rings)) + (std::floor(g) < 0 ? rings : 0);
    const double ringNoise = figureNoise.noise(u * 3, ringIndex + 0.5, 3, rings);
    const double strength = 0.6 + 0.4 * ringNoise;
    const double width = 0.08 + 0.04 * poreNoise.noise(u * 2, ringIndex + 0.5, 2, rings);
    const double line = std::exp(-std::pow((t - 0.8) / width, 2.0));
    const double ring = 0.25 * t + strength * line;

    // Fibres: noise stretched far along the grain.
    const double fibres = fibreNoise.fbm(u * 4, g * 4, 4, rings * 4, 4, 0.7);
    // Broad streaks of lighter and darker wood that follow the grain.
    const double streaks = warpNoise.fbm(u * 1, g / rings * 4, 1, 4, 3);
    // Pores: short dark dashes that follow the fibres.
    const double pores = smoothstep(0.45, 0.8, poreNoise.noise(u * poreCount, g * 16, poreCount, rings * 16));
    // Figure: a soft shimmer across the grain, and broad changes of tone.
    const double figure = figureNoise.fbm(u * 9, v * 2, 9, 2, 2);
    const double patches = figureNoise.fbm(u * 2 + 0.37, v * 2 + 0.61, 2, 2, 3);

    Rgb c = mix(earlywood, latewood,
                std::clamp(ring + fibres * 0.45 + streaks * 0.35 + patches * 0.15, 0.0, 1.0));
    c = mix(c, deep, std::clamp(pores * 0.4, 0.0, 1.0));
    // The polish lifts the shimmer and deepens the colour.
    c = c * (1.0 + 0.09 * figure);
    return Rgb{c.r * 1.03, c.g * 0.98, c.b * 0.92};
}

} // namespace

QImage makeWoodTexture(int size, int border, int windowBoard, int scale) {
    const Walnut walnut(size);
    const double b = double(border) / size;
    // The far corners of the game window's board, in tile units.
    const double w = double(windowBoard) / size;
    return sampleTexture(size * scale, 2, [&](double u, double v) {
        // Four boards: the top one across the picture's first `border` rows,
        // the left one down its first columns, meeting in a mitre at the
        // corner; the rest is split along the diagonal into a right board
        // (grain down) above it and a bottom board (grain across) below it.
        // Wherever a board of that width ends (at most `size` pixels), its
        // right and bottom strips meet in a mitre on the diagonal and butt
        // against the top and left boards. The side boards are cut from
        // another part of the plank, so the corners do not mirror each other.
        const bool top = v < b && v < u, left = u < b && u <= v;
        bool across = top || (!left && v >= u);
        // On the game window's board the top-right and bottom-left corners
        // are mitred too, on the diagonal from the outer to the inner corner,
        // so all four corners look alike.
        const bool topRight = v < b && u >= w - b && u < w;
        const bool bottomLeft = u < b && v >= w - b && v < w;
        if (topRight) across = u + v < w;
        if (bottomLeft) across = u + v >= w;
        const Rgb wood = across ? walnut(u, v) : walnut(v + 0.5, u + 0.5);
        // The joints show as fine dark lines: the mitres on the diagonal, and
        // where the right and bottom boards butt against the top and left ones.
        double gap = std::abs(u - v);
        if (topRight || bottomLeft) {
            gap = std::abs(u + v - w);
        } else {
            // Not along the window board's right and bottom strips, which
            // meet the top and left ones in those mitres instead.
            const bool windowRight = u >= w - b && u < w, windowBottom = v >= w - b && v < w;
            if (u > b && !windowRight) gap = std::min(gap, std::abs(v - b));
            if (v > b && !windowBottom) gap = std::min(gap, std::abs(u - b));
        }
        const double joint = std::exp(-std::pow(gap * size / 0.7, 2.0));
        return mix(wood, Rgb{30, 14, 6}, 0.55 * joint);
    });
}
