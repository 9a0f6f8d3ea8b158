#pragma once

#include "PieceShapes.h"

#include <QImage>
#include <array>
#include <vector>

// The 16-pixel pieces are drawn by hand, pixel by pixel: at that size no
// outline rendering keeps a queen's points or a bishop's slit readable. They
// keep the set's proportions: the king 14 pixels tall down to the pawn's 9,
// all on one baseline.
// Each piece is 16 lines of 16 characters:
//   '.' transparent    '#' outline           'o' body
//   '+' inner line (dark on the white piece, light on the black one)
//   's' body in shade (light grey on the white piece, black on the black one)
//   'g' grey, where an edge crosses a pixel only in part
using PixelArt = std::array<const char*, 16>;

const std::array<PixelArt, PieceKindCount>& smallPieceArt();

// One piece as picture and mask; false when the art is malformed.
bool drawPixelArt(const PixelArt& art, bool black, QImage* picture, std::vector<bool>* opaque);
