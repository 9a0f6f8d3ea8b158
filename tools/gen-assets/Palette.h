#pragma once

#include <QList>
#include <QRgb>
#include <vector>

// The 16 colours of the standard Windows palette, in their usual order
// (black, maroon, green, olive, navy, purple, teal, silver, grey, red, lime,
// yellow, blue, fuchsia, aqua, white).
QList<QRgb> standardWindowsColours();

// A palette of exactly `size` colours for the given pixels: the `fixed`
// colours first, the rest found by median cut. Deterministic for equal input.
QList<QRgb> medianCutPalette(const std::vector<QRgb>& pixels, const QList<QRgb>& fixed, int size);

// Index of the palette colour nearest to `colour`, weighted for the eye.
int nearestColourIndex(const QList<QRgb>& palette, QRgb colour);
