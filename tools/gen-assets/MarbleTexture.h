#pragma once

#include "Rgb.h"

#include <QImage>
#include <cstdint>

// Colours and character of one polished stone.
struct MarbleLook {
    std::uint32_t seed;
    Rgb base;  // the stone's ground colour
    Rgb cloud; // colour its cloudy patches drift towards
    Rgb vein;  // colour of the veins
    double veinStrength;
    double cloudStrength;
};

// A square of marble with clouding and veins; tiles seamlessly in both directions.
// `scale` draws the same stone with that many pixels to each of the tile's `size`.
QImage makeMarbleTexture(int size, const MarbleLook& look, int scale = 1);

// The light squares: ivory marble; the dark squares: green-grey serpentine.
MarbleLook ivoryMarble();
MarbleLook greenMarble();
