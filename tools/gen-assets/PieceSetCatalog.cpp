#include "PieceSetCatalog.h"

#include <algorithm>

namespace {

const QString dejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
const QString freeSerif = QStringLiteral("/usr/share/fonts/truetype/freefont/FreeSerif.ttf");
const QString notoSymbols2 = QStringLiteral("/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf");

// "Set 1": plain, sharp shapes that stay readable down to 16 pixels, in the
// greys of the 16-colour palette.
PieceStyle classicStyle(int cellSize) {
    PieceStyle s;
    s.fontFile = dejaVuSans;
    s.handDrawn = cellSize == 16;
    // The 40-pixel pieces also serve the game window's 35-pixel squares.
    s.heightFill = cellSize == 40 ? 0.80 : 0.86;
    s.widthFill = cellSize == 40 ? 0.86 : 0.92;
    // Whole pixels: a crisp line in the few greys of the 16-colour palette.
    s.outlineWidth = cellSize < 64 ? 1.0 : 2.0;
    s.detailBoost = cellSize <= 40 ? 0.5 : 0.3;
    s.lineBoost = cellSize <= 16 ? 0.9 : cellSize <= 32 ? 0.7 : cellSize <= 40 ? 0.4 : 0.0;
    s.whiteLit = s.whiteShadow = {255, 255, 255};
    s.whiteInk = {0, 0, 0};
    s.blackLit = s.blackShadow = {0, 0, 0};
    s.blackDetail = {255, 255, 255};
    return s;
}

// "Set 2": the ornate serif shapes, as ivory and ebony with a soft sheen.
PieceStyle ornateStyle() {
    PieceStyle s;
    s.fontFile = freeSerif;
    s.heightFill = 0.82;
    s.widthFill = 0.86;
    s.whiteLit = {255, 250, 236};
    s.whiteShadow = {196, 176, 140};
    s.whiteInk = {48, 30, 18};
    s.blackLit = {74, 56, 44};
    s.blackShadow = {14, 10, 8};
    s.blackDetail = {226, 200, 160};
    s.gloss = 0.35;
    return s;
}

// "Set 3": heavy modern shapes in cool porcelain and slate.
PieceStyle boldStyle() {
    PieceStyle s;
    s.fontFile = notoSymbols2;
    s.heightFill = 0.86;
    s.widthFill = 0.94;
    s.whiteLit = {255, 255, 255};
    s.whiteShadow = {176, 188, 204};
    s.whiteInk = {22, 28, 40};
    s.blackLit = {56, 62, 78};
    s.blackShadow = {10, 11, 16};
    s.blackDetail = {200, 210, 226};
    s.gloss = 0.35;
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
