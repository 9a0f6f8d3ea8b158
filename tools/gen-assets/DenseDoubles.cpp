#include "DenseDoubles.h"

namespace {

// The same pieces at twice the cell: every width given in final pixels doubles with
// it, so lines and rims keep their share of the piece.
PieceSetDefinition doubled(const PieceSetDefinition& set, const QString& name) {
    PieceSetDefinition d = set;
    d.name = name;
    d.cellSize = 2 * set.cellSize;
    d.width = 2 * set.width;
    d.style.verticalShift *= 2;
    d.style.outlineWidth *= 2;
    d.style.detailWidth *= 2;
    d.style.slitWidth *= 2;
    return d;
}

} // namespace

QList<PieceSetDefinition> densePieceSetDoubles() {
    QList<PieceSetDefinition> doubles;
    for (const PieceSetDefinition& set : builtInPieceSets()) {
        if (set.name == QLatin1String("SETKESTO36"))
            doubles.append(doubled(set, QStringLiteral("SETKESTO72")));
        if (set.name == QLatin1String("SETORNEL40"))
            doubles.append(doubled(set, QStringLiteral("SETORNEL80")));
    }
    return doubles;
}
