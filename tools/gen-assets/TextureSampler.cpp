/*
 * Takes slow swells of brightness out of a tiling texture. It takes each pixel's luminance and
 * blurs it with wrapped box means along rows and then columns. It then scales the pixel's colour
 * by the tile's mean luminance over that blurred local value.
 */
#include "TextureSampler.h"

#include <vector>

namespace {

// Luma with the Rec. 601 weights, so green counts most and blue least.
double luminance(QRgb c) {
    return 0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c);
}

// Mean of every wrapped run of 2 * radius + 1 values, for each position.
std::vector<double> wrappedBoxMeans(const std::vector<double>& line, int radius) {
    // A sliding window: the sum is built once, then each step adds the value entering and drops
    // the one leaving. For {1,2,3,4} with radius 1, the first sum is 4+1+2 = 7, giving 7/3. The
    // next is 7+3-4 = 6, giving 2.
    const int n = int(line.size());
    std::vector<double> out(line.size());
    double sum = 0;
    // C++ % keeps the sign of the dividend, so -1 % 4 is -1; adding n and taking % again gives 3.
    for (int i = -radius; i <= radius; ++i) sum += line[size_t(((i % n) + n) % n)];
    for (int i = 0; i < n; ++i) {
        out[size_t(i)] = sum / (2 * radius + 1);
        sum += line[size_t((i + radius + 1) % n)] - line[size_t(((i - radius) % n + n) % n)];
    }
    return out;
}

} // namespace

QImage evenedOut(const QImage& texture, int radius) {
    const int w = texture.width(), h = texture.height();
    std::vector<double> lum(size_t(w) * h);
    double total = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) total += lum[size_t(y) * w + x] = luminance(texture.pixel(x, y));
    const double mean = total / double(w * h);

    // A box blur run twice in each direction: close to a Gaussian, cheap, and
    // exact under wrapping, so the tile stays seamless.
    std::vector<double> blurred = lum, line;
    // Both passes are needed: each pass blurs every row and then every column of the result of the
    // one before.
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            line.assign(blurred.begin() + long(y) * w, blurred.begin() + long(y + 1) * w);
            const auto means = wrappedBoxMeans(line, radius);
            std::copy(means.begin(), means.end(), blurred.begin() + long(y) * w);
        }
        // The same buffer is reused for a column, which is h values long.
        line.resize(size_t(h));
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) line[size_t(y)] = blurred[size_t(y) * w + x];
            const auto means = wrappedBoxMeans(line, radius);
            for (int y = 0; y < h; ++y) blurred[size_t(y) * w + x] = means[size_t(y)];
        }
    }

    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = texture.pixel(x, y);
            // For example, a tile mean of 120 and a local mean of 150 give f = 0.8, which darkens
            // a bright region.
            const double f = mean / blurred[size_t(y) * w + x];
            // toQRgb clamps, so a channel pushed above 255 by f is cut off.
            out.setPixel(x, y, (Rgb{double(qRed(p)), double(qGreen(p)), double(qBlue(p))} * f).toQRgb());
        }
    }
    return out;
}
