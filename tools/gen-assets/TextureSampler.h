#pragma once

#include "Rgb.h"

#include <QImage>

#include <algorithm>
#include <thread>
#include <vector>

// Fills a square texture from a colour function of the tile position
// (u, v in [0, 1)), averaging a grid of samples per pixel so that thin veins
// and fibres come out smooth instead of dotted.
template <typename ColourAt> QImage sampleTexture(int size, int samples, ColourAt colourAt) {
    QImage image(size, size, QImage::Format_RGB32);
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Rows are shared out among the processor's cores; each pixel is computed alone, so
    // the picture is the same however many there are.
    auto sampleRows = [&](int first, int step) {
        for (int py = first; py < size; py += step) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + py * stride);
            for (int px = 0; px < size; ++px) {
                Rgb sum;
                for (int sy = 0; sy < samples; ++sy)
                    for (int sx = 0; sx < samples; ++sx)
                        sum = sum + colourAt((px + (sx + 0.5) / samples) / size,
                                             (py + (sy + 0.5) / samples) / size);
                row[px] = (sum * (1.0 / (samples * samples))).toQRgb();
            }
        }
    };
    const int workers = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> threads;
    for (int w = 1; w < workers; ++w) threads.emplace_back(sampleRows, w, workers);
    sampleRows(0, workers);
    for (std::thread& t : threads) t.join();
    return image;
}

// The texture with its slow swells of brightness taken out: every pixel is
// scaled by the tile's mean brightness over the mean of the (wrapped) box of
// the given radius around it. Patterns smaller than the box stay, but no
// region of the size of a board square ends up lighter or darker than another.
QImage evenedOut(const QImage& texture, int radius);
