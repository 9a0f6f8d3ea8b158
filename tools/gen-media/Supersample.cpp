/*
 * Gives pictures anti-aliased edges by drawing them large and averaging them down, and softens
 * them with a blur. A caller draws on the canvas from LargeCanvas, then passes it to Reduce with
 * the same factor. Blur runs BoxPass along rows and then columns, three times over, which
 * approximates a Gaussian blur. All arithmetic is on integer premultiplied channels.
 */
#include "Supersample.h"

#include <vector>

QImage LargeCanvas(QSize size, int factor) {
    QImage image(size * factor, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage Reduce(const QImage& large, int factor) {
    const QImage src = large.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Integer division drops any leftover rows or columns when the size is not a multiple of
    // factor.
    QImage out(src.width() / factor, src.height() / factor, QImage::Format_ARGB32_Premultiplied);
    const int area = factor * factor;
    for (int y = 0; y < out.height(); ++y) {
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const QRgb* row =
                    reinterpret_cast<const QRgb*>(src.constScanLine(y * factor + dy)) + x * factor;
                for (int dx = 0; dx < factor; ++dx) {
                    sum[0] += qRed(row[dx]);
                    sum[1] += qGreen(row[dx]);
                    sum[2] += qBlue(row[dx]);
                    sum[3] += qAlpha(row[dx]);
                }
            }
            // Adding area/2 rounds to nearest: with factor 8 (area 64) a sum of 96 gives
            // (96+32)/64 = 2, not 1.
            dst[x] = qRgba((sum[0] + area / 2) / area, (sum[1] + area / 2) / area, (sum[2] + area / 2) / area,
                           (sum[3] + area / 2) / area);
        }
    }
    return out;
}

namespace {

// One box pass along rows (horizontal) or columns, on the four premultiplied channels.
void BoxPass(QImage& image, int radius, bool horizontal) {
    const int length = horizontal ? image.width() : image.height();
    const int lines = horizontal ? image.height() : image.width();
    // The line is copied first because pixels are overwritten while the window still needs their
    // old values.
    std::vector<QRgb> buffer(static_cast<std::size_t>(length));
    const int window = 2 * radius + 1;
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(line))[i]
                              : reinterpret_cast<QRgb*>(image.scanLine(i))[line];
        };
        for (int i = 0; i < length; ++i) buffer[std::size_t(i)] = pixel(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            // Positions outside the line count as zero but the sum is still divided by window, so
            // colour and alpha fade at the borders: with radius 2, the first pixel averages only
            // three real samples over five.
            if (i < 0 || i >= length) return;
            const QRgb c = buffer[std::size_t(i)];
            sum[0] += sign * qRed(c);
            sum[1] += sign * qGreen(c);
            sum[2] += sign * qBlue(c);
            sum[3] += sign * qAlpha(c);
        };
        // Primes the window for position 0 so that it covers -radius to radius.
        for (int i = -radius; i <= radius; ++i) add(i, 1);
        for (int i = 0; i < length; ++i) {
            pixel(i) = qRgba(sum[0] / window, sum[1] / window, sum[2] / window, sum[3] / window);
            // Slides the window one step: the sample leaving on the left goes out and the next on
            // the right comes in.
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

} // namespace

QImage Blur(const QImage& image, int radius) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(out, radius, true);
        BoxPass(out, radius, false);
    }
    return out;
}
