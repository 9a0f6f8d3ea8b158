#pragma once

#include "PieceSetCatalog.h"

#include <QImage>
#include <QString>

// Draws a whole piece-set bitmap: twelve pictures with their masks, reduced
// to the set's colour table. Returns a null image (and says why) on failure.
QImage buildPieceSet(const PieceSetDefinition& set, QString* error);
