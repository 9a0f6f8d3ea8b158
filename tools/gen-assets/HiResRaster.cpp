/*
 * Holds a shape as one byte per fine pixel and offers the steps a piece rasteriser chains
 * together. fromPath fills a path without anti-aliasing; solid fills enclosed holes by flooding
 * the outside from the border; dilated and eroded threshold an exact squared Euclidean distance
 * map; the boolean operators combine rasters of equal size. integral then turns the result into a
 * summed-area table that blockSum reads, so the coverage of any final pixel costs four lookups.
 */
#include "HiResRaster.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double far = 1e12; // beyond any squared distance on a raster, yet exact in sums

// Exact squared distance along one line: the lower envelope of parabolas
// rooted at every sample (Felzenszwalb and Huttenlocher).
void distanceAlongLine(const std::vector<double>& f, std::vector<double>& d, std::vector<int>& v,
                       std::vector<double>& z) {
    // v lists the samples whose parabolas form the lower envelope and z the positions where each
    // takes over from the one before; meet is where the parabolas of q and p cross. Callers size v
    // to at least n and z to n + 1. Example: f = {0, far, far} gives d = {0, 1, 4}.
    const int n = int(f.size());
    auto meet = [&](int q, int p) {
        return ((f[size_t(q)] + double(q) * q) - (f[size_t(p)] + double(p) * p)) / (2.0 * (q - p));
    };
    int k = 0;
    v[0] = 0;
    z[0] = -far;
    z[1] = far;
    for (int q = 1; q < n; ++q) {
        double s = meet(q, v[size_t(k)]);
        while (s <= z[size_t(k)]) {
            --k;
            s = meet(q, v[size_t(k)]);
        }
        ++k;
        v[size_t(k)] = q;
        z[size_t(k)] = s;
        z[size_t(k) + 1] = far;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[size_t(k) + 1] < q) ++k;
        const int p = v[size_t(k)];
        d[size_t(q)] = double(q - p) * (q - p) + f[size_t(p)];
    }
}

} // namespace

HiResRaster HiResRaster::fromPath(const QPainterPath& path, const QTransform& transform, int width,
                                  int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        // The fine grid does the anti-aliasing; here every fine pixel is in or out.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setTransform(transform);
        painter.fillPath(path, Qt::white);
    }
    HiResRaster raster(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) raster.set(x, y, qRed(line[x]) > 127);
    }
    return raster;
}

// Flooding moves only left, right, up and down, so shape pixels touching just at their corners
// still close a hole; an explicit stack avoids deep recursion on large rasters.
HiResRaster HiResRaster::solid() const {
    std::vector<std::uint8_t> outside(m_bits.size(), 0);
    std::vector<int> stack;
    auto push = [&](int x, int y) {
        const size_t i = size_t(y) * m_width + x;
        if (!m_bits[i] && !outside[i]) {
            outside[i] = 1;
            stack.push_back(int(i));
        }
    };
    for (int x = 0; x < m_width; ++x) {
        push(x, 0);
        push(x, m_height - 1);
    }
    for (int y = 0; y < m_height; ++y) {
        push(0, y);
        push(m_width - 1, y);
    }
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % m_width, y = i / m_width;
        if (x > 0) push(x - 1, y);
        if (x + 1 < m_width) push(x + 1, y);
        if (y > 0) push(x, y - 1);
        if (y + 1 < m_height) push(x, y + 1);
    }
    HiResRaster result(m_width, m_height);
    for (size_t i = 0; i < m_bits.size(); ++i) result.m_bits[i] = outside[i] ? 0 : 1;
    return result;
}

std::vector<double> HiResRaster::squaredDistanceTo(bool target) const {
    std::vector<double> dist(m_bits.size());
    // Target pixels start at 0 and the rest at far; running the transform down every column and
    // then along every row gives the exact two-dimensional distance.
    for (size_t i = 0; i < m_bits.size(); ++i) dist[i] = (m_bits[i] != 0) == target ? 0.0 : far;
    const int longest = std::max(m_width, m_height);
    const size_t longestLine = size_t(longest);
    // Buffers are sized once for the longest line; resizing f and d sets the line length that
    // distanceAlongLine takes from f.size().
    std::vector<double> f(longestLine), d(longestLine), z(longestLine + 1);
    std::vector<int> v(longestLine);
    f.resize(size_t(m_height));
    d.resize(size_t(m_height));
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height; ++y) f[size_t(y)] = dist[size_t(y) * m_width + x];
        distanceAlongLine(f, d, v, z);
        for (int y = 0; y < m_height; ++y) dist[size_t(y) * m_width + x] = d[size_t(y)];
    }
    f.resize(size_t(m_width));
    d.resize(size_t(m_width));
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) f[size_t(x)] = dist[size_t(y) * m_width + x];
        distanceAlongLine(f, d, v, z);
        for (int x = 0; x < m_width; ++x) dist[size_t(y) * m_width + x] = d[size_t(x)];
    }
    return dist;
}

HiResRaster HiResRaster::dilated(double radius) const {
    const std::vector<double> dist = squaredDistanceTo(true);
    HiResRaster r(m_width, m_height);
    // Squared distance is compared with the squared radius: for radius 2 a pixel at offset (1, 1)
    // from the shape joins it (2 ≤ 4) but one at (2, 1) does not (5 > 4).
    for (size_t i = 0; i < dist.size(); ++i) r.m_bits[i] = dist[i] <= radius * radius ? 1 : 0;
    return r;
}

HiResRaster HiResRaster::eroded(double radius) const {
    const std::vector<double> dist = squaredDistanceTo(false);
    HiResRaster r(m_width, m_height);
    // Only clear pixels inside the raster count, so the shape is not worn away along the raster's
    // edge.
    for (size_t i = 0; i < dist.size(); ++i) r.m_bits[i] = dist[i] > radius * radius ? 1 : 0;
    return r;
}

HiResRaster HiResRaster::operator|(const HiResRaster& o) const {
    // Both rasters must have the same size, since o is indexed with this raster's positions.
    HiResRaster r(*this);
    for (size_t i = 0; i < m_bits.size(); ++i) r.m_bits[i] = m_bits[i] | o.m_bits[i];
    return r;
}

HiResRaster HiResRaster::operator&(const HiResRaster& o) const {
    HiResRaster r(*this);
    for (size_t i = 0; i < m_bits.size(); ++i) r.m_bits[i] = m_bits[i] & o.m_bits[i];
    return r;
}

HiResRaster HiResRaster::minus(const HiResRaster& o) const {
    HiResRaster r(*this);
    for (size_t i = 0; i < m_bits.size(); ++i) r.m_bits[i] = m_bits[i] & (o.m_bits[i] ^ 1);
    return r;
}

std::vector<std::uint32_t> HiResRaster::integral() const {
    const int stride = m_width + 1;
    // Row 0 and column 0 stay zero, so entry (x + 1, y + 1) holds the count over [0, x] by [0, y]
    // and blockSum needs no edge cases.
    std::vector<std::uint32_t> table(size_t(stride) * (m_height + 1), 0);
    for (int y = 0; y < m_height; ++y) {
        std::uint32_t rowSum = 0;
        for (int x = 0; x < m_width; ++x) {
            rowSum += m_bits[size_t(y) * m_width + x];
            table[size_t(y + 1) * stride + x + 1] = table[size_t(y) * stride + x + 1] + rowSum;
        }
    }
    return table;
}
