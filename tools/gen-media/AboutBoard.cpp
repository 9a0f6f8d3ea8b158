#include "Pictures.h"

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include <QFont>

QImage DrawAboutBoard() {
    // The game window's board (40-pixel pieces on 35-pixel squares, a 20-pixel border)
    // drawn at twice its size with the 80-pixel pieces, then reduced: the pieces stay
    // crisp and keep their size on the squares, and the coordinates their proportion.
    constexpr int Square = 70, Border = 40, Edge = 8 * Square + 2 * Border;
    TChessBrd board;
    SetUpGameWindowBoard(board);
    board.SetStandardSize(Size80);
    QFont font = board.CoordFont();
    font.setPixelSize(2 * font.pixelSize());
    board.SetCoordFont(font);
    board.SetSizeOfBorder(Border);
    board.SetSizeOfSquare(Square);
    board.resize(Edge, Edge);
    board.NewGame();
    board.Paint();
    return board.Canvas().Image().scaled(250, 250, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
