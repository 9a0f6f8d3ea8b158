#pragma once

#include <QImage>

// The board border: polished walnut in four mitred boards, so that on a board
// as large as the picture (the game window's, 320 pixels) the grain runs along
// every strip of the frame. Tiles seamlessly in both directions.
QImage makeWoodTexture(int size);
