#pragma once

#include <QImage>

// The board border: polished walnut in four boards, laid out so that on any
// board up to `size` pixels with a border of `border` (the game window's 20)
// the grain runs along every strip of the frame, and on the game window's
// board of `windowBoard` pixels all four corners are mitred. Tiles seamlessly
// in both directions. `scale` draws the same wood with that many pixels to
// each of those; the grain and the joints keep their width on the board.
QImage makeWoodTexture(int size, int border, int windowBoard, int scale = 1);
