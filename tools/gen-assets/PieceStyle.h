#pragma once

#include "Rgb.h"

#include <QString>

// How one family of pieces looks: which font gives the shapes, how large they
// stand in their cells, and how bodies, lines and details are coloured.
struct PieceStyle {
    QString fontFile;
    // The hand-drawn 16-pixel pieces instead of the font's symbols.
    bool handDrawn = false;

    // Share of the cell taken by the tallest piece and by the widest one.
    double heightFill = 0.86;
    double widthFill = 0.92;
    // Moves the pieces down (positive) or up from the centre of the cell, in pixels.
    double verticalShift = 0.0;

    // Extra weight given to every line of the white pieces and to the outer
    // edge of the black ones, in final pixels: keeps small pieces crisp.
    double lineBoost = 0.0;
    // When above 0, the white pieces are not taken from the outlined symbols
    // but drawn like the black ones with colours swapped, inside an outline of
    // this width in final pixels: one even line weight for the whole set.
    double outlineWidth = 0.0;
    // Extra width of the inner details (in final pixels), so that thin lines
    // still read at small sizes.
    double detailBoost = 0.0;
    // The outlined symbols' own edge is thickened to at least this width (in
    // final pixels), so that no white piece's edge fades into a light square.
    double minimumOutline = 0.9;
    // Slits narrower than this (in final pixels) that reach into a piece from
    // outside are filled and drawn as lines.
    double slitWidth = 1.0;
    // Share of a pixel the silhouette must cover for the pixel to be opaque.
    double maskThreshold = 0.5;

    // The pieces are lit like turned wood from the upper left: each horizontal
    // span of the body is shaded as a cylinder from `lit` to `shadow`.
    Rgb whiteLit, whiteShadow, whiteInk;
    Rgb blackLit, blackShadow, blackDetail;
    // Strength of the specular highlight (0 = none) and its tightness.
    double gloss = 0.0;
    double shininess = 24.0;
    // Share of light that reaches the side facing away from the lamp.
    double ambient = 0.45;

    // Colour behind the pieces in the picture rows; the masks hide it.
    Rgb pictureBackground{255, 255, 255};
};
