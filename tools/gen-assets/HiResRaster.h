#pragma once

#include <QPainterPath>
#include <QTransform>
#include <cstdint>
#include <vector>

// A fine binary raster of a shape. Pieces are drawn many times larger than
// their final size, and each final pixel then takes the share of fine pixels
// it covers, which gives exact anti-aliasing and clean silhouettes.
class HiResRaster {
public:
    HiResRaster(int width, int height)
        : m_width(width), m_height(height), m_bits(size_t(width) * height, 0) {}

    static HiResRaster fromPath(const QPainterPath& path, const QTransform& transform, int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool at(int x, int y) const { return m_bits[size_t(y) * m_width + x] != 0; }
    void set(int x, int y, bool on) { m_bits[size_t(y) * m_width + x] = on ? 1 : 0; }

    // The shape with every enclosed hole filled: all that cannot be reached
    // from the raster's edge without crossing the shape.
    HiResRaster solid() const;

    // Grown or shrunk by a disc of the given radius in fine pixels.
    HiResRaster dilated(double radius) const;
    HiResRaster eroded(double radius) const;

    HiResRaster operator|(const HiResRaster& o) const;
    HiResRaster operator&(const HiResRaster& o) const;
    HiResRaster minus(const HiResRaster& o) const;

    // Summed-area table with one extra leading row and column, for block sums in constant time.
    std::vector<std::uint32_t> integral() const;

private:
    // Squared distance from every pixel to the nearest pixel whose bit equals `target`.
    std::vector<double> squaredDistanceTo(bool target) const;

    int m_width, m_height;
    std::vector<std::uint8_t> m_bits;
};

// Number of set fine pixels in the block [x0, x0 + w) x [y0, y0 + h) of an integral table.
inline std::uint32_t blockSum(const std::vector<std::uint32_t>& table, int tableWidth, int x0, int y0, int w,
                              int h) {
    const int stride = tableWidth + 1;
    return table[size_t(y0 + h) * stride + x0 + w] - table[size_t(y0) * stride + x0 + w] -
           table[size_t(y0 + h) * stride + x0] + table[size_t(y0) * stride + x0];
}
