#include "PieceCellRenderer.h"

#include "HiResRaster.h"

#include <QPainterPathStroker>
#include <algorithm>
#include <cmath>

namespace {

QPainterPath widened(const QPainterPath& path, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath stroke = stroker.createStroke(path);
    stroke.setFillRule(Qt::WindingFill);
    return stroke;
}

// Position of every inside fine pixel across its horizontal run of the shape:
// 0 at the run's left end, 1 at its right end.
std::vector<float> spanPositions(const HiResRaster& shape) {
    std::vector<float> u(size_t(shape.width()) * shape.height(), 0.5f);
    for (int y = 0; y < shape.height(); ++y) {
        int x = 0;
        while (x < shape.width()) {
            if (!shape.at(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < shape.width() && shape.at(x, y)) ++x;
            const double length = x - start;
            for (int i = start; i < x; ++i)
                u[size_t(y) * shape.width() + i] = float((i - start + 0.5) / length);
        }
    }
    return u;
}

} // namespace

PieceCellRenderer::PieceCellRenderer(const PieceStyle& style, int cellSize)
    : m_style(style), m_cell(cellSize), m_factor(int(std::ceil(640.0 / cellSize))) {}

Rgb PieceCellRenderer::lighting(const Rgb& lit, const Rgb& shadow, double u, double gloss) const {
    // Normal of a vertical cylinder at u, lamp to the upper left and in front.
    double nx = std::clamp(2.0 * u - 1.0, -1.0, 1.0);
    if (m_style.facets) nx = nx < -0.15 ? -0.55 : 0.6;
    const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx));
    const double lx = -0.55, lz = 0.83;
    const double diffuse = std::max(0.0, nx * lx + nz * lz);
    const double light = m_style.ambient + (1.0 - m_style.ambient) * diffuse;
    Rgb colour = mix(shadow, lit, std::clamp(light, 0.0, 1.0));
    if (gloss > 0) {
        // Half-way vector between lamp and viewer.
        const double hx = lx, hz = lz + 1.0, hn = std::hypot(hx, hz);
        const double highlight = std::pow(std::max(0.0, (nx * hx + nz * hz) / hn), m_style.shininess);
        colour = mix(colour, Rgb{255, 255, 255}, gloss * highlight);
    }
    return colour;
}

void PieceCellRenderer::render(const PieceShape& shape, const ShapePlacement& placement, RenderedCell* white,
                               RenderedCell* black) const {
    const int k = m_factor;
    const int canvas = (m_cell + 2) * k; // one spare pixel all round for the phase search
    QTransform transform;
    transform.translate((1.0 + placement.cellX) * k, (1.0 + placement.baselineY) * k);
    transform.scale(placement.scale * k, placement.scale * k);
    transform.translate(-placement.shapeCentreX, 0);

    const HiResRaster outline = HiResRaster::fromPath(shape.body, transform, canvas, canvas).solid();
    // Notches too narrow to show (the rook's battlements on the smallest
    // pieces) are closed and drawn as lines, where they cannot leave specks in
    // the mask.
    const double closeRadius = m_style.slitWidth * k / 2.0;
    const HiResRaster silhouette = outline.dilated(closeRadius).eroded(closeRadius).solid() | outline;
    const HiResRaster slits = silhouette.minus(outline);
    // Body too narrow to show light between two outlines (the king's cross on
    // small pieces) is left to the outline, so it reads as solid, not as a loop.
    const double sliver = std::max(1.0, 0.8 * k);
    const HiResRaster inner = silhouette.eroded(m_style.outlineWidth * k).eroded(sliver).dilated(sliver);
    // Inner lines stop short of the edge, so a black piece keeps a dark rim.
    const QPainterPath strokes = widened(shape.details, m_style.detailWidth / placement.scale);
    const HiResRaster blackDetails =
        (HiResRaster::fromPath(strokes, transform, canvas, canvas) & inner) | slits;
    const HiResRaster whiteLines = silhouette.minus(inner) | blackDetails;

    // Phase search over the fine grid, in steps of an eighth of a pixel.
    const auto silhouetteSums = silhouette.integral();
    const auto lineSums = whiteLines.integral();
    const double area = double(k) * k;
    const int step = std::max(1, k / 8);
    int bestX = 0, bestY = 0;
    double bestCost = 1e300;
    for (int oy = -k / 2; oy < k / 2; oy += step) {
        for (int ox = -k / 2; ox < k / 2; ox += step) {
            double cost = 0;
            for (int py = 0; py < m_cell; ++py) {
                for (int px = 0; px < m_cell; ++px) {
                    const int x0 = k + ox + px * k, y0 = k + oy + py * k;
                    const double s = blockSum(silhouetteSums, canvas, x0, y0, k, k) / area;
                    const double d = blockSum(lineSums, canvas, x0, y0, k, k) / area;
                    cost += s * (1 - s) + d * (1 - d);
                }
            }
            // Ties go to the smallest shift, so the choice never depends on loop order alone.
            const double tieBreak = (std::abs(ox) + std::abs(oy)) * 1e-9;
            if (cost + tieBreak < bestCost) {
                bestCost = cost + tieBreak;
                bestX = ox;
                bestY = oy;
            }
        }
    }

    const std::vector<float> u = spanPositions(silhouette);
    const int n = m_cell;
    std::vector<double> coverage(size_t(n) * n, 0.0);
    white->picture = QImage(n, n, QImage::Format_RGB32);
    black->picture = QImage(n, n, QImage::Format_RGB32);
    for (int py = 0; py < n; ++py) {
        for (int px = 0; px < n; ++px) {
            Rgb whiteSum, blackSum;
            int count = 0;
            for (int fy = k + bestY + py * k; fy < k + bestY + (py + 1) * k; ++fy) {
                for (int fx = k + bestX + px * k; fx < k + bestX + (px + 1) * k; ++fx) {
                    if (!silhouette.at(fx, fy)) continue;
                    const double pos = u[size_t(fy) * canvas + fx];
                    whiteSum = whiteSum + (whiteLines.at(fx, fy)
                                               ? m_style.whiteInk
                                               : grained(lighting(m_style.whiteLit, m_style.whiteShadow, pos, m_style.gloss),
                                                         fx, fy, canvas));
                    const bool rim = !inner.at(fx, fy) && !slits.at(fx, fy);
                    blackSum = blackSum + (rim                    ? m_style.blackRim
                                           : blackDetails.at(fx, fy) ? m_style.blackDetail
                                                                    : grained(lighting(m_style.blackLit,
                                                                                       m_style.blackShadow, pos,
                                                                                       m_style.gloss *
                                                                                           m_style.blackGloss),
                                                                              fx, fy, canvas));
                    ++count;
                }
            }
            coverage[size_t(py) * n + px] = count / area;
            // Edge pixels show only what the shape covers: the board cannot blend.
            const Rgb w = count ? whiteSum * (1.0 / count) : m_style.whiteInk;
            const Rgb b = count ? blackSum * (1.0 / count) : m_style.blackRim;
            white->picture.setPixel(px, py, w.toQRgb());
            black->picture.setPixel(px, py, b.toQRgb());
        }
    }
    white->opaque = cleanMask(coverage);
    black->opaque = white->opaque;
    const QRgb background = m_style.pictureBackground.toQRgb();
    auto opaqueAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < n && y < n && white->opaque[size_t(y) * n + x];
    };
    for (int py = 0; py < n; ++py) {
        for (int px = 0; px < n; ++px) {
            if (!opaqueAt(px, py)) {
                white->picture.setPixel(px, py, background);
                black->picture.setPixel(px, py, background);
                continue;
            }
            if (opaqueAt(px - 1, py) && opaqueAt(px + 1, py) && opaqueAt(px, py - 1) && opaqueAt(px, py + 1))
                continue;
            // The mask's edge decides what is seen: there the white piece shows
            // its outline, and a pixel the shape covers only in part leans
            // towards the edge tone, as far as the shape leaves it uncovered.
            const double c = coverage[size_t(py) * n + px];
            const double t =
                std::clamp((c - m_style.maskThreshold) / (0.95 - m_style.maskThreshold), 0.0, 1.0);
            white->picture.setPixel(px, py, mix(m_style.edgeTone, m_style.whiteInk, t).toQRgb());
            black->picture.setPixel(px, py, mix(m_style.blackEdgeTone, m_style.blackRim, t).toQRgb());
        }
    }
}

Rgb PieceCellRenderer::grained(const Rgb& colour, int fx, int fy, int canvas) const {
    if (m_style.woodGrain <= 0) return colour;
    // Rings rise through the piece and bow gently, as in a turned blank.
    const double x = double(fx) / canvas - 0.5, y = double(fy) / canvas;
    const double ring = std::sin((y + 3.0 * x * x) * 2.0 * 3.14159265358979 * 9.0);
    return colour * (1.0 + m_style.woodGrain * ring);
}

std::vector<bool> PieceCellRenderer::cleanMask(const std::vector<double>& coverage) const {
    const int n = m_cell;
    std::vector<bool> opaque(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) opaque[i] = coverage[i] >= m_style.maskThreshold;

    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < n && y < n && opaque[size_t(y) * n + x];
    };
    // Pinholes inside the body would show the board through the piece.
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (!inside(x, y) && inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1))
                opaque[size_t(y) * n + x] = true;

    // Specks cut off from the body by the threshold are dropped: only the
    // largest 8-connected part of the silhouette stays.
    std::vector<int> label(opaque.size(), -1);
    std::vector<int> sizes;
    for (int start = 0; start < n * n; ++start) {
        if (!opaque[size_t(start)] || label[size_t(start)] >= 0) continue;
        const int id = int(sizes.size());
        sizes.push_back(0);
        std::vector<int> stack{start};
        label[size_t(start)] = id;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++sizes.back();
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = i % n + dx, y = i / n + dy;
                    if (!inside(x, y) || label[size_t(y) * n + x] >= 0) continue;
                    label[size_t(y) * n + x] = id;
                    stack.push_back(y * n + x);
                }
            }
        }
    }
    if (sizes.size() > 1) {
        const int keep = int(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
        for (size_t i = 0; i < opaque.size(); ++i)
            if (opaque[i] && label[i] != keep) opaque[i] = false;
    }
    return opaque;
}
