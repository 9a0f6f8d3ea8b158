#include "Pictures.h"

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include <QFont>

QImage DrawAboutBoard() {
    // The game window's board drawn large with the biggest piece set, then reduced: the
    // pieces stay crisp and the coordinates keep their proportion to the board.
    constexpr int Square = 80, Border = 46, Edge = 8 * Square + 2 * Border;
    TChessBrd board;
    SetUpGameWindowBoard(board);
    board.SetStandardSize(Size80);
    QFont font = board.CoordFont();
    font.setPixelSize(13 * Square / 35);
    board.SetCoordFont(font);
    board.SetSizeOfBorder(Border);
    board.SetSizeOfSquare(Square);
    board.resize(Edge, Edge);
    board.NewGame();
    board.Paint();
    return board.Canvas().Image().scaled(250, 250, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
