#pragma once

#include <QImage>

// The board border: polished walnut in four boards, laid out so that on any
// board up to `size` pixels with a border of `border` (the game window's 20)
// the grain runs along every strip of the frame, and on the game window's
// board of `windowBoard` pixels all four corners are mitred. Tiles seamlessly
// in both directions.
QImage makeWoodTexture(int size, int border, int windowBoard);
