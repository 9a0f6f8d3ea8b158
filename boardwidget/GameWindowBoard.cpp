#include "GameWindowBoard.h"

#include "ChessBrd.h"

#include <QFont>
#include <QImage>

void SetUpGameWindowBoard(TChessBrd& board) {
    board.resize(320, 320);
    board.SetAnimateMoves(true);
    board.SetAnimationDelay(0);
    board.SetBoardLines(true);
    board.SetBorderBitmap(QImage(QStringLiteral(":/textures/border.bmp")));
    board.SetBorderColor(Qt::black);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(13);
    font.setBold(true);
    board.SetCoordFont(font);
    board.SetCoordFontColor(Qt::white);
    board.SetDisplayCoords(West | North);
    board.SetSizeOfBorder(20);
    board.SetSizeOfSquare(35);
    board.SetSquareColorDark(QColor(128, 128, 128));
    board.SetSquareColorLight(QColor(192, 192, 192));
    board.SetSquareDark(QImage(QStringLiteral(":/textures/square-dark.bmp")));
    board.SetSquareLight(QImage(QStringLiteral(":/textures/square-light.bmp")));
    board.SetStandardSize(Size40);
    board.SetWhiteOnTop(false);
}
