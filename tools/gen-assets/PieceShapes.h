#pragma once

#include <QPainterPath>

// The order of the columns in a piece-set bitmap.
enum class PieceKind { Pawn, Knight, Bishop, Rook, Queen, King };
constexpr int PieceKindCount = 6;

// How one family of shapes differs from the plain turned set.
struct ShapeProportions {
    // Every width is multiplied by this: above 1 gives stouter pieces.
    double widthScale = 1.3;
    // Ornaments: balls on the queen's points and a finial on the bishop.
    bool ornate = false;
    // Every joint of the turned parts drawn as a line, not only the ones
    // that tell the pieces apart: for pieces of 64 pixels and more.
    bool fineDetails = true;
};

// One piece as drawn at design size: the king is 100 units tall, every piece
// stands on the baseline y = 0 and rises towards negative y, centred on x = 0.
// `body` is the filled silhouette; `details` are open strokes (the joints of
// the turned parts, the bishop's slit, the knight's eye and mane) drawn as
// lines of one width inside the body.
struct PieceShape {
    QPainterPath body;
    QPainterPath details;
};

PieceShape pieceShape(PieceKind kind, const ShapeProportions& proportions);
