#include "Pictures.h"

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include <QFont>

QImage DrawAboutBoard() {
    // The game window's board drawn at the picture's own size, pixel for pixel:
    // squares of 28 in a border of 13 make the 250 pixels, the 32-pixel pieces
    // stand on them as the 40-pixel ones do on the window's 35, and the
    // coordinates are set in a font of the same proportion.
    constexpr int Square = 28, Border = 13, Edge = 8 * Square + 2 * Border;
    static_assert(Edge == 250);
    TChessBrd board;
    SetUpGameWindowBoard(board);
    board.SetStandardSize(Size32);
    QFont font = board.CoordFont();
    font.setPixelSize(10);
    board.SetCoordFont(font);
    board.SetSizeOfBorder(Border);
    board.SetSizeOfSquare(Square);
    board.resize(Edge, Edge);
    board.NewGame();
    board.Paint();
    return board.Canvas().Image();
}
