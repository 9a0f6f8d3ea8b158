// Attack and check tests. They look outward from the attacked square, which gives the same
// answers as asking every piece of the attacking colour whether it reaches the square.

#include "ChessEngine.h"

using namespace engine;

namespace {
constexpr int DiagonalSteps[4] = {-11, -9, 9, 11};
constexpr int StraightSteps[4] = {-10, -1, 1, 10};
constexpr int KnightSteps[8] = {-21, -19, -12, -8, 8, 12, 19, 21};
constexpr int KingSteps[8] = {-11, -10, -9, -1, 1, 9, 10, 11};
} // namespace

bool TChessEngine::IsAttacked(int sq, int c) const {
    const int file = FileOfSquare(sq);
    // A white pawn strikes towards row 0, so its attackers stand one row further down.
    if (c == White) {
        if (file != 7 && sq + 9 < 64 && FColor[sq + 9] == White && FPiece[sq + 9] == Pawn) return true;
        if (file != 0 && sq + 7 < 64 && FColor[sq + 7] == White && FPiece[sq + 7] == Pawn) return true;
    } else {
        if (file != 0 && sq - 9 >= 0 && FColor[sq - 9] == Black && FPiece[sq - 9] == Pawn) return true;
        if (file != 7 && sq - 7 >= 0 && FColor[sq - 7] == Black && FPiece[sq - 7] == Pawn) return true;
    }

    const int origin = FMailboxIndex[sq];
    for (int step : KnightSteps) {
        const int n = FMailbox[origin + step];
        if (n >= 0 && FColor[n] == c && FPiece[n] == Knight) return true;
    }
    for (int step : KingSteps) {
        const int n = FMailbox[origin + step];
        if (n >= 0 && FColor[n] == c && FPiece[n] == King) return true;
    }
    for (int step : DiagonalSteps) {
        for (int idx = origin + step;; idx += step) {
            const int n = FMailbox[idx];
            if (n < 0) break;
            if (FColor[n] == Empty) continue;
            if (FColor[n] == c && (FPiece[n] == Bishop || FPiece[n] == Queen)) return true;
            break;
        }
    }
    for (int step : StraightSteps) {
        for (int idx = origin + step;; idx += step) {
            const int n = FMailbox[idx];
            if (n < 0) break;
            if (FColor[n] == Empty) continue;
            if (FColor[n] == c && (FPiece[n] == Rook || FPiece[n] == Queen)) return true;
            break;
        }
    }
    return false;
}

int TChessEngine::KingSquare(int colour) const {
    if (FKingCount[colour] == 1) return FKingSquare[colour];
    if (FKingCount[colour] == 0) return -1;
    // With several kings the first one in square order is the one that counts.
    for (int s = 0; s < 64; ++s)
        if (FPiece[s] == King && FColor[s] == colour) return s;
    return -1;
}

bool TChessEngine::InCheck(int colour) const {
    const int k = KingSquare(colour);
    return k >= 0 && IsAttacked(k, 1 - colour);
}
