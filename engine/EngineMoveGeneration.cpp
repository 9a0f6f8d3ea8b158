// Pseudo-legal move generation: the mover's king is not looked at here, MakeMove refuses
// what leaves it attacked. Each move gets its ordering score as it is generated.

#include "ChessEngine.h"

#include <bit>

using namespace engine;

namespace {
constexpr int CaptureBase = 1000000;
} // namespace

inline void TChessEngine::PushMove(int from, int to, int promote, int flags, int score) {
    TMoveEntry& e = FMoves[FListEnd[FPly]++];
    e.Move = TEngineMove{std::uint8_t(from), std::uint8_t(to), std::uint8_t(promote), std::uint8_t(flags)};
    e.Score = score;
}

void TChessEngine::AddPromotions(int from, int to, int flags) {
    for (int promote = Knight; promote <= Queen; ++promote)
        PushMove(from, to, promote, flags | mfPromotion, CaptureBase + 10 * promote);
}

void TChessEngine::AddMove(int from, int to, int flags) {
    if ((flags & mfPawn) && (FSide == White ? to <= 7 : to >= 56)) {
        AddPromotions(from, to, flags);
        return;
    }
    const int score = (flags & mfCapture) ? CaptureBase + 10 * FPiece[to] - FPiece[from] : FHistory[from][to];
    PushMove(from, to, 0, flags, score);
}

inline void TChessEngine::AddPawnMove(int from, int to, int flags) {
    if (RowOfSquare(to) == 0 || RowOfSquare(to) == 7) {
        AddPromotions(from, to, flags);
        return;
    }
    const int score = (flags & mfCapture) ? CaptureBase + 10 * FPiece[to] : FHistory[from][to];
    PushMove(from, to, 0, flags, score);
}

// Pawns standing on their own side's last rank have nowhere to go and are left out; a
// double step starts only from a pawn's second rank, never from its first.
template <bool CapturesOnly> void TChessEngine::Generate() {
    const int p = FPly;
    FListEnd[p] = FListStart[p];
    const int side = FSide;
    const int xside = FXSide;

    // The side's own pieces in square order, from its piece sets.
    std::uint64_t own = 0;
    for (const std::uint64_t bits : FBits[side]) own |= bits;
    for (; own; own &= own - 1) {
        const int i = std::countr_zero(own);
        const int kind = FPiece[i];
        const int file = FileOfSquare(i);
        if (kind == Pawn) {
            if (side == White) {
                if (i < 8) continue;
                if (file != 0 && FColor[i - 9] == Black) AddPawnMove(i, i - 9, mfPawn | mfCapture);
                if (file != 7 && FColor[i - 7] == Black) AddPawnMove(i, i - 7, mfPawn | mfCapture);
                if (FColor[i - 8] == Empty) {
                    if constexpr (CapturesOnly) {
                        if (i <= 15) AddPawnMove(i, i - 8, mfPawn);
                    } else {
                        AddPawnMove(i, i - 8, mfPawn);
                        if (i >= 48 && i < 56 && FColor[i - 16] == Empty)
                            AddPawnMove(i, i - 16, mfPawn | mfDoublePush);
                    }
                }
            } else {
                if (i >= 56) continue;
                if (file != 0 && FColor[i + 7] == White) AddPawnMove(i, i + 7, mfPawn | mfCapture);
                if (file != 7 && FColor[i + 9] == White) AddPawnMove(i, i + 9, mfPawn | mfCapture);
                if (FColor[i + 8] == Empty) {
                    if constexpr (CapturesOnly) {
                        if (i >= 48) AddPawnMove(i, i + 8, mfPawn);
                    } else {
                        AddPawnMove(i, i + 8, mfPawn);
                        if (i >= 8 && i <= 15 && FColor[i + 16] == Empty)
                            AddPawnMove(i, i + 16, mfPawn | mfDoublePush);
                    }
                }
            }
            continue;
        }

        const int origin = FMailboxIndex[i];
        const int count = FDirCount[kind];
        const bool slides = FSlides[kind];
        for (int d = 0; d < count; ++d) {
            const int step = FDirections[kind][d];
            for (int idx = origin + step;; idx += step) {
                const int n = FMailbox[idx];
                if (n < 0) break;
                const int c = FColor[n];
                if (c != Empty) {
                    if (c == xside) PushMove(i, n, 0, mfCapture, CaptureBase + 10 * FPiece[n] - kind);
                    break;
                }
                if constexpr (!CapturesOnly) PushMove(i, n, 0, 0, FHistory[i][n]);
                if (!slides) break;
            }
        }
    }

    if constexpr (!CapturesOnly) {
        if (side == White) {
            if (FCastle & 1) AddMove(60, 62, mfCastle);
            if (FCastle & 2) AddMove(60, 58, mfCastle);
        } else {
            if (FCastle & 4) AddMove(4, 6, mfCastle);
            if (FCastle & 8) AddMove(4, 2, mfCastle);
        }
    }

    const int e = FEpSquare;
    if (e >= 0) {
        const int file = FileOfSquare(e);
        const int flags = mfPawn | mfCapture | mfEnPassant;
        auto ownPawn = [&](int s) { return s >= 0 && s < 64 && FColor[s] == side && FPiece[s] == Pawn; };
        if (side == White) {
            if (file != 0 && ownPawn(e + 7)) AddMove(e + 7, e, flags);
            if (file != 7 && ownPawn(e + 9)) AddMove(e + 9, e, flags);
        } else {
            if (file != 0 && ownPawn(e - 9)) AddMove(e - 9, e, flags);
            if (file != 7 && ownPawn(e - 7)) AddMove(e - 7, e, flags);
        }
    }

    FListStart[p + 1] = FListEnd[p];
}

void TChessEngine::GenerateMoves() { Generate<false>(); }

void TChessEngine::GenerateCaptures() { Generate<true>(); }
