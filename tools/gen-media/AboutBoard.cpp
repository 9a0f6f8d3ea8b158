#include "Pictures.h"

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include <QFont>

#include <utility>

QImage DrawAboutBoard(int density) {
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
    if (density == 2) {
        // As a screen of twice the density shows it: the textures' doubles, the pieces of
        // twice the size, lines and letters drawn at twice the pixels.
        for (const auto& [setter, name] : {std::pair{&TChessBrd::SetBorderBitmap, "border"},
                                           std::pair{&TChessBrd::SetSquareLight, "square-light"},
                                           std::pair{&TChessBrd::SetSquareDark, "square-dark"}}) {
            const QString path = QStringLiteral(":/textures/%1").arg(QLatin1String(name));
            (board.*setter)(QImage(path + QStringLiteral(".bmp")), QImage(path + QStringLiteral("@2x.png")));
        }
        board.SetFixedRatio(2);
    }
    board.Paint();
    QImage picture = board.Canvas().Image();
    picture.setDevicePixelRatio(1);
    return picture;
}
