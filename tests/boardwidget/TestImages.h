#pragma once
// Pictures the view tests draw with: synthetic piece sets and textures, and ways to
// look at the pixels the board drew.

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>
#include <ostream>

namespace testimages {

// The colour of piece image n (0..11, white P..K then black p..k) in a synthetic set.
inline QColor PieceColour(int n) { return QColor::fromHsv(n * 29 % 360, 220, 120 + 10 * n); }

// A piece set of `cell`-pixel cells: every picture cell is its piece's colour on a magenta
// background; every mask cell is white with a black square inset by `inset` pixels.
inline QImage MakePieceSet(int cell, int inset = 0, int width = -1) {
    QImage set(width > 0 ? width : 6 * cell, 4 * cell, QImage::Format_RGB32);
    set.fill(Qt::white);
    for (int colour = 0; colour < 2; ++colour)
        for (int kind = 0; kind < 6; ++kind) {
            const int x0 = kind * cell, pictureTop = 2 * colour * cell, maskTop = pictureTop + cell;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell && x0 + x < set.width(); ++x) {
                    const bool inside = x >= inset && y >= inset && x < cell - inset && y < cell - inset;
                    set.setPixel(x0 + x, pictureTop + y,
                                 inside ? PieceColour(colour * 6 + kind).rgb() : QColor(Qt::magenta).rgb());
                    set.setPixel(x0 + x, maskTop + y, inside ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
                }
        }
    return set;
}

// A texture in which no two pixels are alike, so that any misplaced tile shows.
inline QImage MakeTexture(int w, int h, int seed) {
    QImage t(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.setPixel(x, y, qRgb((x * 2 + seed) & 255, (y * 2 + seed) & 255, (x + y) & 255));
    return t;
}

// The smallest rectangle holding every pixel of that colour, empty when there is none.
inline QRect BoundsOf(const QImage& image, QRgb colour) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) r |= QRect(x, y, 1, 1);
    return r;
}

inline int CountWhere(const QImage& image, const QRect& area, const std::function<bool(int, int, QRgb)>& pred) {
    int n = 0;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (pred(x, y, image.pixel(x, y))) ++n;
    return n;
}

} // namespace testimages

// Readable failure messages for points and rectangles.
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }
