#include "PixelArtPieces.h"

#include <cstring>

const std::array<PixelArt, PieceKindCount>& smallPieceArt() {
    // One line of the source is one row of pixels.
    // clang-format off
    static const std::array<PixelArt, PieceKindCount> art = {{
        // Pawn
        {"................",
         "................",
         "................",
         "......####......",
         ".....#oooo#.....",
         "....#oooooo#....",
         "....#oooooo#....",
         ".....#oooo#.....",
         "......#oo#......",
         ".....#oooo#.....",
         ".....#oooo#.....",
         "....#oooooo#....",
         "...#oooooooo#...",
         "...#oooooooo#...",
         "...##########...",
         "................"},
        // Knight
        {"................",
         "................",
         ".......#.#......",
         "......#o#o#.....",
         ".....#ooooo#....",
         "....#o+ooooo#...",
         "...#oooooooo+#..",
         "..#ooooooooo+#..",
         ".#oooooooooos#..",
         ".#oo##oooooos#..",
         "..##.#ooooooos#.",
         ".....#ooooooos#.",
         "....#ooooooooo#.",
         "...#ooooooooos#.",
         "...############.",
         "................"},
        // Bishop
        {"................",
         ".......##.......",
         "......#oo#......",
         ".......##.......",
         "......#oo#......",
         ".....#o++o#.....",
         "....#o++++s#....",
         "....#oo++os#....",
         "....#oo++os#....",
         ".....#ooos#.....",
         ".....#++++#.....",
         "......#os#......",
         ".....#ooos#.....",
         "....#oooooo#....",
         "....########....",
         "................"},
        // Rook
        {"................",
         "................",
         "................",
         "...###.##.###...",
         "...#o##oo##s#...",
         "...#oooooooo#...",
         "...#++++++++#...",
         "....#oooooo#....",
         "....#ooooos#....",
         "....#ooooos#....",
         "....#ooooos#....",
         "...#++++++++#...",
         "..#oooooooos#...",
         "..#oooooooooo#..",
         "..############..",
         "................"},
        // Queen
        {"................",
         "................",
         "..#..#.##.#..#..",
         "..#..#.##.#..#..",
         "..##.##oo##.##..",
         "..#o##oooo##s#..",
         "..#oooooooooo#..",
         "...#oooooooo#...",
         "...#++++++++#...",
         "....#oooooo#....",
         "....#ooooos#....",
         "...#++++++++#...",
         "..#oooooooooo#..",
         "..#ooooooooos#..",
         "..############..",
         "................"},
        // King
        {"......##........",
         ".....####.......",
         "......##........",
         "..###.##.###....",
         ".#ooo#oo#ooo#...",
         "#oooooooooooo#..",
         "#oooooooooooo#..",
         ".#oooooooooos#..",
         "..#oooooooos#...",
         "..#++++++++#....",
         "...#ooooos#.....",
         "..#++++++++#....",
         "..#oooooooo#....",
         "..#ooooooos#....",
         "..##########....",
         "................"},
    }};
    // clang-format on
    return art;
}

bool drawPixelArt(const PixelArt& art, bool black, QImage* picture, std::vector<bool>* opaque) {
    *picture = QImage(16, 16, QImage::Format_RGB32);
    opaque->assign(256, false);
    const QRgb dark = qRgb(0, 0, 0), light = qRgb(255, 255, 255);
    const QRgb shade = qRgb(192, 192, 192), grey = qRgb(128, 128, 128);
    for (int y = 0; y < 16; ++y) {
        if (std::strlen(art[size_t(y)]) != 16) return false;
        for (int x = 0; x < 16; ++x) {
            QRgb colour = light;
            switch (art[size_t(y)][x]) {
            case '.':
                break;
            case '#':
                colour = dark;
                break;
            case 'o':
                colour = black ? dark : light;
                break;
            case '+':
                colour = black ? light : dark;
                break;
            case 's':
                colour = black ? dark : shade;
                break;
            case 'h':
                colour = black ? grey : light;
                break;
            default:
                return false;
            }
            picture->setPixel(x, y, colour);
            (*opaque)[size_t(y) * 16 + x] = art[size_t(y)][x] != '.';
        }
    }
    return true;
}
