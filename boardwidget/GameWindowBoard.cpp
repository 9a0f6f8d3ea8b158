/*
 * Gives a board the game window's look: fixed size, sliding moves, grid lines, textured border and
 * squares with colours behind them, and coordinates on the west and north edges.
 */
#include "GameWindowBoard.h"

#include "ChessBrd.h"
#include "DensePictures.h"

#include <QFont>
#include <QImage>

namespace {
// A texture with its double for dense screens, which is read only where such a screen is.
void SetTexture(TChessBrd& board, void (TChessBrd::*setter)(const QImage&, const QImage&), const char* name) {
    const QString path = QStringLiteral(":/textures/%1").arg(QLatin1String(name));
    // Without a dense screen the double stays a null image, so the setter enlarges the plain
    // texture instead.
    const QImage dense = DenseScreenAttached() ? QImage(path + QStringLiteral("@2x.png")) : QImage();
    (board.*setter)(QImage(path + QStringLiteral(".bmp")), dense);
}
} // namespace

void SetUpGameWindowBoard(TChessBrd& board) {
    board.resize(320, 320);
    board.SetAnimateMoves(true);
    // A zero delay still slides, each pixel step lasting the minimum step time.
    board.SetAnimationDelay(0);
    board.SetBoardLines(true);
    SetTexture(board, &TChessBrd::SetBorderBitmap, "border");
    board.SetBorderColor(Qt::black);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(13);
    font.setBold(true);
    board.SetCoordFont(font);
    board.SetCoordFontColor(Qt::white);
    board.SetDisplayCoords(West | North);
    // Each setter resizes the width from the other's current value: border 20 with square 40 gives
    // 360, then square 35 gives 8 × 35 + 40 = 320.
    board.SetSizeOfBorder(20);
    board.SetSizeOfSquare(35);
    board.SetSquareColorDark(QColor(128, 128, 128));
    board.SetSquareColorLight(QColor(192, 192, 192));
    SetTexture(board, &TChessBrd::SetSquareDark, "square-dark");
    SetTexture(board, &TChessBrd::SetSquareLight, "square-light");
    board.SetStandardSize(Size40);
    board.SetWhiteOnTop(false);
}
