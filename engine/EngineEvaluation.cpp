// Static evaluation: material and placement from per-search tables, plus pawn structure and
// rook files from pawn counts per file.

#include "ChessEngine.h"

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
}

int TChessEngine::Evaluate() const {
    int total[2] = {0, 0};
    // Entry f + 1 counts the pawns on file f; the two spare entries read as pawnless files.
    int pawns[2][10] = {};
    int pawnSquares[64];
    int rookSquares[64];
    int pawnCount = 0, rookCount = 0;

    for (int s = 0; s < 64; ++s) {
        const int c = FColor[s];
        if (c == Empty) continue;
        const int kind = FPiece[s];
        total[c] += FPieceSquare[c][kind][s];
        if (kind == Pawn) {
            ++pawns[c][FileOfSquare(s) + 1];
            pawnSquares[pawnCount++] = s;
        } else if (kind == Rook) {
            rookSquares[rookCount++] = s;
        }
    }

    for (int i = 0; i < pawnCount; ++i) {
        const int s = pawnSquares[i];
        const int c = FColor[s];
        const int o = 1 - c;
        const int f = FileOfSquare(s) + 1;
        if (pawns[c][f] > 1) total[c] -= 5;
        if (pawns[c][f - 1] == 0 && pawns[c][f + 1] == 0) {
            total[c] -= 20;
            if (pawns[o][f] == 0) total[c] -= 10;
        }
        if (pawns[o][f - 1] == 0 && pawns[o][f] == 0 && pawns[o][f + 1] == 0)
            total[c] += 2 * FPieceSquare[c][Pawn][s];
    }
    for (int i = 0; i < rookCount; ++i) {
        const int s = rookSquares[i];
        const int c = FColor[s];
        const int f = FileOfSquare(s) + 1;
        if (pawns[c][f] == 0) {
            total[c] += 10;
            if (pawns[1 - c][f] == 0) total[c] += 5;
        }
    }

    return FSide == White ? total[White] - total[Black] : total[Black] - total[White];
}
