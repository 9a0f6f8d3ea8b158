#pragma once

#include <QImage>

// The board border: polished walnut, grain running along the width with a
// slow drift. Tiles seamlessly in both directions.
QImage makeWoodTexture(int size);
