#pragma once

#include "PieceSetCatalog.h"

#include <QList>

// Piece sets drawn again at twice their cell size, for screens of twice the density,
// where the built-in family has no larger bitmap of the same design: "Set 2" and
// "Set 3" of the game window. Each is named like the built-in ones after its design
// and cell size (SETORNEL80, SETKESTO72).
QList<PieceSetDefinition> densePieceSetDoubles();
