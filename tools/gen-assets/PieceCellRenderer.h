#pragma once

#include "PieceStyle.h"

#include <QImage>
#include <QPainterPath>
#include <vector>

// One cell's picture and its silhouette (true = opaque).
struct RenderedCell {
    QImage picture;
    std::vector<bool> opaque;
};

// Where a shape goes in its cell: design units are multiplied by `scale`, and
// the shape's point (shapeCentreX, 0) lands on the cell point (cellX, baselineY).
struct ShapePlacement {
    double scale;
    double shapeCentreX;
    double cellX;
    double baselineY;
};

// Draws one kind of piece in both colours at one cell size. The shapes are
// drawn on a fine grid; the grid's phase against the pixel grid is chosen so
// that as few pixels as possible are cut by an edge, which keeps lines crisp.
class PieceCellRenderer {
public:
    PieceCellRenderer(const PieceStyle& style, int cellSize);

    void render(const PieceShape& shape, const ShapePlacement& placement, RenderedCell* white,
                RenderedCell* black) const;

private:
    Rgb lighting(const Rgb& lit, const Rgb& shadow, double u, double gloss) const;
    Rgb grained(const Rgb& colour, int fx, int fy, int canvas) const;
    std::vector<bool> cleanMask(const std::vector<double>& coverage) const;

    const PieceStyle& m_style;
    int m_cell;
    int m_factor; // fine pixels per final pixel
};
