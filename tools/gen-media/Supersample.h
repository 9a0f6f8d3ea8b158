#pragma once
// Pictures are drawn large and reduced, which gives clean anti-aliased edges and soft
// light at small sizes.

#include <QImage>

// A premultiplied ARGB canvas `factor` times the size, filled transparent.
QImage LargeCanvas(QSize size, int factor);
// Averages each factor × factor block into one pixel (straight box filter, exact and
// the same on every machine).
QImage Reduce(const QImage& large, int factor);
// Blurs the picture with three box passes of the given radius in each direction.
QImage Blur(const QImage& image, int radius);
