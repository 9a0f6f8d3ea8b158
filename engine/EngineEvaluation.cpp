// Static evaluation: material and placement from per-search tables, plus pawn structure and
// rook files from pawn counts per file.

#include "ChessEngine.h"

#include <bit>

using namespace engine;

void TChessEngine::PrepareEvalTables() {
    int k = 0;
    for (int c = White; c <= Black; ++c) {
        for (int s = 0; s < 64; ++s) {
            const int m = c == White ? s : FFlip[s];
            FPieceSquare[c][Pawn][s] = FBaseTable[0][m] + FPieceValue[Pawn];
            FPieceSquare[c][Knight][s] = FBaseTable[3][m] + FPieceValue[Knight];
            FPieceSquare[c][Bishop][s] = FBaseTable[3][m] + FPieceValue[Bishop];
            FPieceSquare[c][Rook][s] = FPieceValue[Rook];
            FPieceSquare[c][Queen][s] = FPieceValue[Queen];
        }

        int opponentMaterial = 0;
        for (int s = 0; s < 64; ++s) {
            if (FColor[s] == 1 - c && FPiece[s] >= Knight && FPiece[s] <= Queen)
                opponentMaterial += FPieceValue[FPiece[s]];
            // A colour without a king keeps the square found before: a8 for White, White's
            // king square for Black.
            if (FColor[s] == c && FPiece[s] == King) k = s;
        }

        // The root decides once per search between middle game and end game, and which wing
        // shelters the king; captures in the search do not switch.
        const bool middleGame = opponentMaterial > 1400;
        for (int s = 0; s < 64; ++s) {
            const int m = c == White ? s : FFlip[s];
            if (middleGame) {
                FPieceSquare[c][King][s] = FBaseTable[4][m];
                if (FileOfSquare(k) >= 5) FPieceSquare[c][Pawn][s] += FBaseTable[1][m];
                if (FileOfSquare(k) <= 2) FPieceSquare[c][Pawn][s] += FBaseTable[2][m];
            } else {
                FPieceSquare[c][King][s] = FBaseTable[5][m];
            }
        }
    }
    RecountPieces();
}

void TChessEngine::RecountPieces() {
    for (int c = 0; c < 2; ++c) {
        FPlacement[c] = 0;
        for (auto& bits : FBits[c]) bits = 0;
    }
    for (int s = 0; s < 64; ++s) {
        const int c = FColor[s];
        if (c == Empty) continue;
        FPlacement[c] += FPieceSquare[c][FPiece[s]][s];
        FBits[c][FPiece[s]] |= std::uint64_t(1) << s;
    }
}

int TChessEngine::Evaluate() const {
    // Material and placement are kept as running totals by MakeMove; the pawn structure and
    // the rook files come from the pawn and rook sets.
    int total[2] = {FPlacement[White], FPlacement[Black]};
    // Entry f + 1 counts the pawns on file f; the two spare entries read as pawnless files.
    int pawns[2][10] = {};
    for (int c = 0; c < 2; ++c)
        for (std::uint64_t bits = FBits[c][Pawn]; bits; bits &= bits - 1) ++pawns[c][FileOfSquare(std::countr_zero(bits)) + 1];

    for (int c = 0; c < 2; ++c) {
        const int o = 1 - c;
        for (std::uint64_t bits = FBits[c][Pawn]; bits; bits &= bits - 1) {
            const int s = std::countr_zero(bits);
            const int f = FileOfSquare(s) + 1;
            if (pawns[c][f] > 1) total[c] -= 5;
            if (pawns[c][f - 1] == 0 && pawns[c][f + 1] == 0) {
                total[c] -= 20;
                if (pawns[o][f] == 0) total[c] -= 10;
            }
            if (pawns[o][f - 1] == 0 && pawns[o][f] == 0 && pawns[o][f + 1] == 0)
                total[c] += 2 * FPieceSquare[c][Pawn][s];
        }
        for (std::uint64_t bits = FBits[c][Rook]; bits; bits &= bits - 1) {
            const int f = FileOfSquare(std::countr_zero(bits)) + 1;
            if (pawns[c][f] == 0) {
                total[c] += 10;
                if (pawns[o][f] == 0) total[c] += 5;
            }
        }
    }

    return FSide == White ? total[White] - total[Black] : total[Black] - total[White];
}
