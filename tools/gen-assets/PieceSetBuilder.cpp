/*
 * Draws all six kinds into one full-colour sheet and then reduces it to an indexed bitmap. The six
 * shapes are looked up first, so that one scale and one baseline can be derived from all of them
 * together. Each kind is then drawn in both colours, either by the renderer or from hand-drawn
 * pixel art. The sheet has four rows of cells: white pictures, white masks, black pictures and
 * black masks, with masks in pure black (opaque) and white. The colours of opaque picture pixels
 * feed the palette of 8-bit sets.
 */
#include "PieceSetBuilder.h"

#include "Palette.h"
#include "PieceCellRenderer.h"
#include "PixelArtPieces.h"

#include <QRectF>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// Columns cut by the bitmap's right edge centre their piece in the part that is left.
double visibleWidth(const PieceSetDefinition& set, int kind) {
    // For the 16-pixel set (width 94), the king's column keeps 94 - 5 * 16 = 14 pixels.
    return std::min(set.cellSize, set.width - kind * set.cellSize);
}

} // namespace

QImage buildPieceSet(const PieceSetDefinition& set, QString* error) {
    std::array<PieceShape, PieceKindCount> shapes;
    QRectF all;
    for (int kind = 0; kind < PieceKindCount; ++kind) {
        shapes[size_t(kind)] = pieceShape(PieceKind(kind), set.style.shapes);
        if (shapes[size_t(kind)].body.isEmpty()) {
            *error = QStringLiteral("piece %1 has no shape").arg(kind);
            return {};
        }
        all = all.united(shapes[size_t(kind)].body.boundingRect());
    }

    const int n = set.cellSize;
    // One scale for the whole set keeps the pieces' sizes in proportion.
    double scale = set.style.heightFill * n / all.height();
    for (int kind = 0; kind < PieceKindCount; ++kind)
        scale = std::min(scale, set.style.widthFill * visibleWidth(set, kind) /
                                    shapes[size_t(kind)].body.boundingRect().width());
    // All pieces stand on one baseline, the set as a whole centred in the cell.
    const double baseline = n / 2.0 - all.center().y() * scale + set.style.verticalShift;

    // The sheet is always six full cells wide; the indexed copy below crops it to the set's width.
    QImage sheet(6 * n, 4 * n, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    std::vector<QRgb> opaqueColours;
    const PieceCellRenderer renderer(set.style, n);
    for (int kind = 0; kind < PieceKindCount; ++kind) {
        const PieceShape& shape = shapes[size_t(kind)];
        const ShapePlacement placement{scale, shape.body.boundingRect().center().x(),
                                       visibleWidth(set, kind) / 2.0, baseline};
        RenderedCell cells[2];
        // Hand-drawn art exists only for 16-pixel cells; any other size fails here. cells[0] is
        // white and cells[1] black, as in render's arguments.
        if (set.style.handDrawn) {
            const PixelArt& art = smallPieceArt()[size_t(kind)];
            if (n != 16 || !drawPixelArt(art, false, &cells[0].picture, &cells[0].opaque) ||
                !drawPixelArt(art, true, &cells[1].picture, &cells[1].opaque)) {
                *error = QStringLiteral("malformed hand-drawn piece %1").arg(kind);
                return {};
            }
        } else {
            renderer.render(shape, placement, &cells[0], &cells[1]);
        }
        for (int colour = 0; colour < 2; ++colour) {
            const int pictureTop = 2 * colour * n;
            for (int y = 0; y < n; ++y) {
                for (int x = 0; x < n; ++x) {
                    const QRgb pixel = cells[colour].picture.pixel(x, y);
                    const bool opaque = cells[colour].opaque[size_t(y) * n + x];
                    sheet.setPixel(kind * n + x, pictureTop + y, pixel);
                    sheet.setPixel(kind * n + x, pictureTop + n + y,
                                   opaque ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
                    if (opaque) opaqueColours.push_back(pixel);
                }
            }
        }
    }

    // 4-bit sets use the fixed standard colours. Other sets derive up to 256 colours from the
    // opaque pixels, with the two mask colours given beside them.
    const QList<QRgb> palette =
        set.bitsPerPixel == 4 ? standardWindowsColours()
                              : medianCutPalette(opaqueColours, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, 256);
    QImage indexed(set.width, 4 * n, QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    // Every sheet pixel, masks included, takes its nearest palette entry.
    for (int y = 0; y < indexed.height(); ++y) {
        uchar* line = indexed.scanLine(y);
        for (int x = 0; x < indexed.width(); ++x)
            line[x] = uchar(nearestColourIndex(palette, sheet.pixel(x, y)));
    }
    return indexed;
}
