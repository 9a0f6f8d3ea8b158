#pragma once

#include "PieceShapes.h"
#include "Rgb.h"

// How one family of pieces looks: the shapes' proportions, how large they
// stand in their cells, and how bodies, lines and details are coloured.
struct PieceStyle {
    ShapeProportions shapes;
    // The hand-drawn 16-pixel pieces instead of the rendered shapes.
    bool handDrawn = false;

    // Share of the cell's height taken by the king, the tallest piece.
    double heightFill = 0.85;
    // Share of the cell's width the widest piece may take.
    double widthFill = 0.92;
    // Moves the pieces down (positive) or up from the centre of the cell, in pixels.
    double verticalShift = 0.0;

    // Width of the white pieces' outline and of the inner lines of both
    // colours, in final pixels.
    double outlineWidth = 1.0;
    double detailWidth = 1.0;
    // Notches narrower than this (in final pixels) that reach into a piece from
    // outside are filled and drawn as lines.
    double slitWidth = 1.0;
    // Share of a pixel the silhouette must cover for the pixel to be opaque.
    double maskThreshold = 0.4;
    // The mask is all or nothing, so an edge pixel the shape covers only in
    // part is blended towards this tone, which lies between the light and the
    // dark squares: a soft edge on both, and no halo on either.
    Rgb edgeTone{120, 120, 120};

    // The pieces are lit like turned wood from the upper left: each horizontal
    // span of the body is shaded as a cylinder from `lit` to `shadow`.
    Rgb whiteLit, whiteShadow, whiteInk;
    Rgb blackLit, blackShadow, blackDetail;
    // The black pieces' rim, as wide as the white ones' outline, and the tone
    // their edge pixels lean towards: both darker than any dark square, so no
    // light halo shows around a black piece.
    Rgb blackRim{0, 0, 0};
    Rgb blackEdgeTone{40, 40, 40};
    // Hard-edged facets instead of a round sheen: the lit half and the shaded
    // half of each span meet in a line, like a cut or moulded surface.
    bool facets = false;
    // Strength of the wood's growth rings running up the body (0 = none).
    double woodGrain = 0.0;
    // Strength of the specular highlight (0 = none) and its tightness.
    double gloss = 0.0;
    // The black pieces' share of that highlight: a dark polish shows less of it.
    double blackGloss = 1.0;
    double shininess = 24.0;
    // Share of light that reaches the side facing away from the lamp.
    double ambient = 0.45;

    // Colour behind the pieces in the picture rows; the masks hide it.
    Rgb pictureBackground{255, 255, 255};
};
