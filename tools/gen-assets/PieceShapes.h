#pragma once

#include <QPainterPath>

// The order of the columns in a piece-set bitmap.
enum class PieceKind { Pawn, Knight, Bishop, Rook, Queen, King };
constexpr int PieceKindCount = 6;

// The three designs: each has silhouettes of its own, not only colours.
enum class ShapeFamily {
    // The tournament pattern: turned wood on a broad foot, a horse's head.
    Classic,
    // Carved: bell feet, slender waists under wide collars, heads held high, a maned horse.
    Carved,
    // Simplified geometry: drums, blocks, ogives and spheres, a blocky horse.
    Modern,
};

struct ShapeProportions {
    ShapeFamily family = ShapeFamily::Classic;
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
