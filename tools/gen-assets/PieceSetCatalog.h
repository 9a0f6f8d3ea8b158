#pragma once

#include "PieceStyle.h"

#include <QList>
#include <QString>

// One built-in piece-set bitmap: six columns (pawn .. king) by four rows
// (white pictures, white masks, black pictures, black masks) of square cells.
struct PieceSetDefinition {
    QString name;     // resource and file name without extension
    int cellSize;     // edge of one cell; the bitmap is 4 cells high
    int width;        // bitmap width; one set is narrower than 6 cells
    int bitsPerPixel; // 4: the 16 standard colours; 8: a palette of its own
    PieceStyle style;
};

// The seven built-in sets, their look chosen here.
QList<PieceSetDefinition> builtInPieceSets();
