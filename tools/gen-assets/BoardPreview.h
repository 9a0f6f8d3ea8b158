#pragma once

#include <QImage>
#include <QString>

// A board as the game window draws it (wood border, stone squares tiled from
// the corner, grid, coordinates, pieces cut out by their masks), made from the
// files in `assetDir`, for judging the pictures by eye.
QImage composeBoardPreview(const QString& assetDir, const QString& setName, int squareSize, QString* error);
