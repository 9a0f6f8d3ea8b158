#include "PieceSetCatalog.h"

#include <algorithm>

namespace {

// "Set 1": flat white and black in the 16-colour palette, the greys and the
// silver smoothing every edge; lines grow with the cell.
PieceStyle classicStyle(int cellSize) {
    PieceStyle s;
    s.handDrawn = cellSize == 16;
    // The 40-pixel pieces also serve the game window's 35-pixel squares.
    s.heightFill = cellSize == 40 ? 0.82 : 0.85;
    s.shapes.fineDetails = cellSize >= 64;
    s.outlineWidth = cellSize <= 40 ? 1.0 : cellSize <= 64 ? 1.5 : 1.8;
    s.detailWidth = cellSize <= 40 ? 1.0 : cellSize <= 64 ? 1.3 : 1.6;
    s.edgeTone = {128, 128, 128};
    s.whiteLit = s.whiteShadow = {255, 255, 255};
    s.whiteInk = {0, 0, 0};
    s.blackLit = s.blackShadow = {0, 0, 0};
    s.blackDetail = {255, 255, 255};
    return s;
}

// "Set 2": ivory and ebony with a soft sheen, balls on the points.
PieceStyle ornateStyle() {
    PieceStyle s;
    s.shapes.ornate = true;
    s.shapes.fineDetails = false;
    s.heightFill = 0.85;
    s.whiteLit = {255, 250, 236};
    s.whiteShadow = {206, 188, 152};
    s.whiteInk = {48, 30, 18};
    s.blackLit = {50, 37, 29};
    s.blackShadow = {16, 11, 8};
    s.blackDetail = {226, 204, 168};
    s.edgeTone = {96, 80, 66};
    s.gloss = 0.2;
    return s;
}

// "Set 3": stout pieces in cool porcelain and slate.
PieceStyle boldStyle() {
    PieceStyle s;
    s.shapes.widthScale = 1.45;
    s.shapes.fineDetails = false;
    s.heightFill = 0.86;
    s.whiteLit = {255, 255, 255};
    s.whiteShadow = {184, 196, 212};
    s.whiteInk = {22, 28, 40};
    s.blackLit = {32, 36, 46};
    s.blackShadow = {12, 13, 18};
    s.blackDetail = {204, 214, 230};
    s.edgeTone = {90, 96, 108};
    s.gloss = 0.2;
    s.shininess = 16;
    s.ambient = 0.3;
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
        {QStringLiteral("SETKESTO36"), 36, 216, 8, boldStyle()},
        {QStringLiteral("SETORNEL40"), 40, 240, 8, ornateStyle()},
    };
}
