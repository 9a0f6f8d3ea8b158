/*
 * Holds the hand-drawn 16-by-16 character grids for the six pieces and turns one grid into a
 * picture and a mask. smallPieceArt returns one static array whose entries follow PieceKind order,
 * Pawn first and King last. drawPixelArt reads a grid row by row. It maps each character to a
 * colour that depends on whether the piece is black, and marks every character other than '.' as
 * opaque.
 */
#include "PixelArtPieces.h"

#include <cstring>

// The static array is built on the first call; every later call returns a reference to that same
// array.
const std::array<PixelArt, PieceKindCount>& smallPieceArt() {
    // One line of the source is one row of pixels.
    // clang-format off
    static const std::array<PixelArt, PieceKindCount> art = {{
        // Pawn
        {"................",
         "................",
         "................",
         "................",
         "................",
         "................",
         "......g##g......",
         ".....#oooo#.....",
         ".....#ooos#.....",
         "......#os#......",
         ".....#++++#.....",
         "......#os#......",
         ".....#ooos#.....",
         "....#oooooo#....",
         "...g########g...",
         "................"},
        // Knight
        {"................",
         "................",
         "................",
         "................",
         ".......#.#......",
         "......#o#o#.....",
         ".....#ooooo#....",
         "....#o+oooo+#...",
         "...#oooooooo+#..",
         "..#ooooooooo+#..",
         ".#ooo##oooooo#..",
         ".g##g.#ooooos#..",
         "......#oooooo#..",
         "....##ooooooos#.",
         "...############.",
         "................"},
        // Bishop
        {"................",
         "................",
         "................",
         ".......##.......",
         "......#oo#......",
         ".......##.......",
         "......#oo#......",
         ".....#oo+o#.....",
         "....#oo+oos#....",
         "....#o+ooos#....",
         ".....#ooos#.....",
         "......#++#......",
         ".....#ooos#.....",
         "....#oooooo#....",
         "...g########g...",
         "................"},
        // Rook
        {"................",
         "................",
         "................",
         "................",
         "................",
         "...###.##.###...",
         "...#o##oo##s#...",
         "...#oooooooo#...",
         "...#++++++++#...",
         "....#oooooo#....",
         "....#ooooos#....",
         "....#ooooos#....",
         "...##########...",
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
         "...#oooooooo#...",
         "..#ooooooooos#..",
         "..############..",
         "................"},
        // King
        {"................",
         "......##........",
         ".....####.......",
         "......##........",
         "..###.##.###....",
         ".#ooo#oo#ooo#...",
         ".#ooooooooos#...",
         "..#oooooooo#....",
         "...#++++++#.....",
         "....#ooos#......",
         "....#ooos#......",
         "...#++++++#.....",
         "...#oooooo#.....",
         "..#oooooooo#....",
         ".g##########g...",
         "................"},
    }};
    // clang-format on
    return art;
}

// The picture and mask are replaced before any check. On a false return they hold only the rows
// drawn before the faulty row or character.
bool drawPixelArt(const PixelArt& art, bool black, QImage* picture, std::vector<bool>* opaque) {
    *picture = QImage(16, 16, QImage::Format_RGB32);
    // The mask is row-major, so pixel (x, y) is at y * 16 + x; assign also clears what a previous
    // call left.
    opaque->assign(256, false);
    const QRgb dark = qRgb(0, 0, 0), light = qRgb(255, 255, 255);
    const QRgb shade = qRgb(192, 192, 192), grey = qRgb(128, 128, 128);
    for (int y = 0; y < 16; ++y) {
        // A row must have exactly 16 characters. A shorter or longer row fails before any of its
        // pixels is drawn.
        if (std::strlen(art[size_t(y)]) != 16) return false;
        for (int x = 0; x < 16; ++x) {
            // A '.' pixel is still painted light, but its mask entry stays false, so the colour is
            // hidden.
            QRgb colour = light;
            switch (art[size_t(y)][x]) {
            case '.':
                break;
            case '#':
                colour = dark;
                break;
            case 'o':
                // The body and the inner line swap tones between the colours. A '+' line stays
                // visible on either piece: dark on white, light on black.
                colour = black ? dark : light;
                break;
            case '+':
                colour = black ? light : dark;
                break;
            case 's':
                // Shade only lightens the white piece; on the black piece 's' is as dark as the
                // body.
                colour = black ? dark : shade;
                break;
            case 'g':
                // Softens a white piece's corner; a black piece keeps a dark rim.
                colour = black ? dark : grey;
                break;
            default:
                // Any other character, such as a space, makes the whole art malformed.
                return false;
            }
            picture->setPixel(x, y, colour);
            (*opaque)[size_t(y) * 16 + x] = art[size_t(y)][x] != '.';
        }
    }
    return true;
}
