/*
 * Loads the twelve chess symbols from one font file at a size of 1000 and keeps each glyph's
 * outline as a winding-filled path, indexed by piece kind, outlined and filled side by side. The
 * first symbol the font lacks stops the load with a message.
 */
#include "PieceGlyphs.h"

#include <QRawFont>

namespace {

// U+2654 is the white king; the symbols run king, queen, rook, bishop, knight, pawn.
char32_t outlinedSymbol(PieceKind kind) {
    return char32_t(0x2659 - int(kind));
}

} // namespace

std::optional<PieceGlyphs> loadPieceGlyphs(const QString& fontFile, QString* error) {
    const QRawFont font(fontFile, 1000, QFont::PreferNoHinting);
    if (!font.isValid()) {
        *error = QStringLiteral("cannot read font %1").arg(fontFile);
        return std::nullopt;
    }
    PieceGlyphs glyphs;
    for (int k = 0; k < PieceKindCount; ++k) {
        for (int filled = 0; filled < 2; ++filled) {
            // Each filled symbol sits six code points above its outlined one: the pawn's 0x2659
            // becomes 0x265F.
            const char32_t symbol = outlinedSymbol(PieceKind(k)) + (filled ? 6 : 0);
            const QString text = QString::fromUcs4(&symbol, 1);
            const QList<quint32> indexes = font.glyphIndexesForString(text);
            // Glyph index 0 is the font's missing-glyph slot, so it counts as absent.
            if (indexes.size() != 1 || indexes[0] == 0) {
                *error = QStringLiteral("font %1 has no glyph for U+%2")
                             .arg(fontFile)
                             .arg(quint32(symbol), 4, 16, QLatin1Char('0'));
                return std::nullopt;
            }
            QPainterPath path = font.pathForGlyph(indexes[0]);
            path.setFillRule(Qt::WindingFill);
            (filled ? glyphs.filled : glyphs.outlined)[k] = path;
        }
    }
    return glyphs;
}
