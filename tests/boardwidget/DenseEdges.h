#pragma once
// Telling a picture drawn at twice the density from one enlarged pixel by pixel: an
// enlargement that doubles every pixel changes colour only between aligned 2×2 blocks,
// never inside one.

#include <QImage>
#include <QRect>

namespace denseedges {

// Of the changes of colour between neighbouring pixels within the area (in image pixels),
// the share that fall inside an aligned 2×2 block; 0 for a doubled picture, and 0 where
// nothing changes colour at all.
inline double InBlockEdgeShare(const QImage& dense, const QRect& area) {
    const QImage img = dense.convertToFormat(QImage::Format_RGB32);
    const QRect inside = area.intersected(img.rect());
    int edges = 0, inBlock = 0;
    for (int y = inside.top(); y < inside.bottom(); ++y)
        for (int x = inside.left(); x < inside.right(); ++x) {
            const QRgb here = img.pixel(x, y);
            if (here != img.pixel(x + 1, y)) {
                ++edges;
                inBlock += (x & 1) == 0;
            }
            if (here != img.pixel(x, y + 1)) {
                ++edges;
                inBlock += (y & 1) == 0;
            }
        }
    return edges == 0 ? 0.0 : double(inBlock) / edges;
}

// The number of colour changes within the area, so a test can tell an area with outlines
// from an empty one.
inline int EdgeCount(const QImage& dense, const QRect& area) {
    const QImage img = dense.convertToFormat(QImage::Format_RGB32);
    const QRect inside = area.intersected(img.rect());
    int edges = 0;
    for (int y = inside.top(); y < inside.bottom(); ++y)
        for (int x = inside.left(); x < inside.right(); ++x)
            edges += (img.pixel(x, y) != img.pixel(x + 1, y)) + (img.pixel(x, y) != img.pixel(x, y + 1));
    return edges;
}

} // namespace denseedges
