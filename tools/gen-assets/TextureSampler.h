#pragma once

#include "Rgb.h"

#include <QImage>

// Fills a square texture from a colour function of the tile position
// (u, v in [0, 1)), averaging a grid of samples per pixel so that thin veins
// and fibres come out smooth instead of dotted.
template <typename ColourAt> QImage sampleTexture(int size, int samples, ColourAt colourAt) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgb sum;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                    sum = sum +
                          colourAt((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size);
            image.setPixel(px, py, (sum * (1.0 / (samples * samples))).toQRgb());
        }
    }
    return image;
}

// The texture with its slow swells of brightness taken out: every pixel is
// scaled by the tile's mean brightness over the mean of the (wrapped) box of
// the given radius around it. Patterns smaller than the box stay, but no
// region of the size of a board square ends up lighter or darker than another.
QImage evenedOut(const QImage& texture, int radius);
