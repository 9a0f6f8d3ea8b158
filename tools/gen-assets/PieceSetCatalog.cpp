#include "PieceSetCatalog.h"

#include <algorithm>

namespace {

// Outline widths grow with the cell, never below one and a half pixels, so a
// white piece's rim stays one unbroken dark line in the 16 colours too.
double outlineFor(int cellSize) {
    return cellSize <= 40 ? 1.5 : cellSize <= 64 ? 2.0 : 2.6;
}

// "Set 1": the tournament pattern in flat white and black in the 16-colour
// palette, the greys smoothing every edge.
PieceStyle classicStyle(int cellSize) {
    PieceStyle s;
    s.shapes.family = ShapeFamily::Classic;
    s.handDrawn = cellSize == 16;
    // The 40-pixel pieces (and the 80-pixel ones, their double for dense
    // screens) also serve the game window's 35-pixel squares, the 32-pixel
    // ones the about box's 28: the king leaves two or three pixels of the
    // square free above and below.
    const bool windowSet = cellSize == 32 || cellSize == 40 || cellSize == 80;
    s.heightFill = cellSize == 32 ? 0.72 : windowSet ? 0.75 : 0.8;
    s.verticalShift = windowSet ? -cellSize / 40.0 : 0.0;
    s.shapes.fineDetails = cellSize >= 64;
    s.outlineWidth = outlineFor(cellSize);
    s.detailWidth = cellSize <= 40 ? 1.1 : cellSize <= 64 ? 1.4 : 1.7;
    s.edgeTone = {128, 128, 128};
    s.whiteLit = s.whiteShadow = {255, 255, 255};
    s.whiteInk = {0, 0, 0};
    s.blackLit = s.blackShadow = {0, 0, 0};
    s.blackDetail = {255, 255, 255};
    s.blackRim = {0, 0, 0};
    s.blackEdgeTone = {0, 0, 0};
    return s;
}

// "Set 2": carved ivory and ebony, turned and polished, the grain showing.
PieceStyle carvedStyle() {
    PieceStyle s;
    s.shapes.family = ShapeFamily::Carved;
    s.shapes.fineDetails = false;
    s.heightFill = 0.75;
    s.verticalShift = -1;
    s.outlineWidth = 1.5;
    s.detailWidth = 1.1;
    s.whiteLit = {255, 248, 228};
    s.whiteShadow = {200, 176, 134};
    s.whiteInk = {56, 34, 18};
    s.blackLit = {44, 30, 21};
    s.blackShadow = {14, 9, 5};
    s.blackDetail = {160, 132, 96};
    s.blackRim = {12, 7, 4};
    s.blackEdgeTone = {46, 32, 24};
    s.edgeTone = {110, 86, 62};
    s.gloss = 0.35;
    s.shininess = 20;
    s.ambient = 0.35;
    s.blackGloss = 0.25;
    s.woodGrain = 0.06;
    return s;
}

// "Set 3": stout geometric pieces in porcelain and slate, cut in facets.
PieceStyle modernStyle() {
    PieceStyle s;
    s.shapes.family = ShapeFamily::Modern;
    s.shapes.fineDetails = false;
    s.heightFill = 30.0 / 36.0;
    s.outlineWidth = 1.5;
    s.detailWidth = 1.1;
    s.whiteLit = {252, 253, 255};
    s.whiteShadow = {196, 206, 222};
    s.whiteInk = {28, 34, 48};
    s.blackLit = {54, 62, 78};
    s.blackShadow = {24, 28, 38};
    s.blackDetail = {196, 208, 226};
    s.blackRim = {10, 12, 18};
    s.blackEdgeTone = {40, 44, 54};
    s.edgeTone = {96, 104, 118};
    s.facets = true;
    s.ambient = 0.25;
    return s;
}

} // namespace

QList<PieceSetDefinition> builtInPieceSets() {
    return {
        {QStringLiteral("SET16"), 16, 94, 4, classicStyle(16)},
        {QStringLiteral("SET32"), 32, 192, 4, classicStyle(32)},
        {QStringLiteral("SET40"), 40, 240, 4, classicStyle(40)},
        {QStringLiteral("SET64"), 64, 384, 4, classicStyle(64)},
        {QStringLiteral("SET80"), 80, 480, 4, classicStyle(80)},
        {QStringLiteral("SETKESTO36"), 36, 216, 8, modernStyle()},
        {QStringLiteral("SETORNEL40"), 40, 240, 8, carvedStyle()},
    };
}
