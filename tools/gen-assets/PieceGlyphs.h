#pragma once

#include <QPainterPath>
#include <QString>
#include <array>
#include <optional>

// The order of the columns in a piece-set bitmap.
enum class PieceKind { Pawn, Knight, Bishop, Rook, Queen, King };
constexpr int PieceKindCount = 6;

// Outlines of the twelve chess symbols of one font, in font units scaled to an
// em of 1000 with the baseline at y = 0. The outlined symbols (U+2654..U+2659)
// give the white pieces' lines, the filled ones (U+265A..U+265F) the black
// pieces' bodies with their inner details cut out.
struct PieceGlyphs {
    std::array<QPainterPath, PieceKindCount> outlined;
    std::array<QPainterPath, PieceKindCount> filled;
};

// Reads the font file directly, so no other font can stand in for a missing
// symbol; returns nothing (and says why in `error`) when a symbol is absent.
std::optional<PieceGlyphs> loadPieceGlyphs(const QString& fontFile, QString* error);
