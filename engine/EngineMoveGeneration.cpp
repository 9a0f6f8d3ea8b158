// Pseudo-legal move generation: the mover's king is not looked at here, MakeMove refuses
// what leaves it attacked. Each move gets its ordering score as it is generated.

#include "ChessEngine.h"
#include "MoveListWriting.h"


using namespace engine;

using namespace move_list;

inline void TChessEngine::PushMove(int from, int to, int promote, int flags, int score) {
    TMoveEntry& e = FMoves[FListEnd[FPly]++];
    e.Move = TEngineMove{std::uint8_t(from), std::uint8_t(to), std::uint8_t(promote), std::uint8_t(flags)};
    e.Score = score;
}

void TChessEngine::AddPromotions(int from, int to, int flags) {
    for (int promote = Knight; promote <= Queen; ++promote)
        PushMove(from, to, promote, flags | mfPromotion, PromotionScore(promote));
}

void TChessEngine::AddMove(int from, int to, int flags) {
    if ((flags & mfPawn) && (FSide == White ? to <= 7 : to >= 56)) {
        AddPromotions(from, to, flags);
        return;
    }
    const int score = (flags & mfCapture) ? CaptureScore(FPiece[to], FPiece[from]) : FHistory[from][to];
    PushMove(from, to, 0, flags, score);
}

inline void TChessEngine::AddPawnMove(int from, int to, int flags) {
    if (RowOfSquare(to) == 0 || RowOfSquare(to) == 7) {
        AddPromotions(from, to, flags);
        return;
    }
    const int score = (flags & mfCapture) ? CaptureScore(FPiece[to], Pawn) : FHistory[from][to];
    PushMove(from, to, 0, flags, score);
}

// One slider's moves along one ray: the empty squares outward from the piece, then the piece
// that stops the ray when it is the opponent's.
template <bool CapturesOnly, int D>
inline void TChessEngine::SlideRay(TMoveEntry*& out, int i, int kind, std::uint64_t occupied) const {
    const std::uint64_t ray = FRayMask[i][D];
    if constexpr (CapturesOnly) {
        if (!(ray & FOccupancy[FXSide])) return;
    }
    // Without a branch on whether the ray is blocked, which is as hard to foresee as the position:
    // an open ray's scan finds the square set beside it at the board's far end, which shadows
    // nothing once masked out.
    const std::uint64_t blockers = ray & occupied;
    const int first = RayDescends[D] ? HighestSquare(blockers | 1) : LowestSquare(blockers | Bit(63));
    const std::uint64_t blocked = std::uint64_t(0) - std::uint64_t(blockers != 0);
    const std::uint64_t open = ray & ~((FRayMask[first][D] | Bit(first)) & blocked);
    if constexpr (!CapturesOnly) {
        if constexpr (RayDescends[D]) {
            for (std::uint64_t left = open; left; left &= ~Bit(HighestSquare(left))) {
                const int n = HighestSquare(left);
                Push(out, i, n, 0, 0, FHistory[i][n]);
            }
        } else {
            for (std::uint64_t left = open; left; left &= left - 1) {
                const int n = LowestSquare(left);
                Push(out, i, n, 0, 0, FHistory[i][n]);
            }
        }
    }
    if (blockers & FOccupancy[FXSide] & Bit(first))
        Push(out, i, first, 0, mfCapture, CaptureScore(FPiece[first], kind));
}

// A slider's rays in the order their steps are tried.
template <bool CapturesOnly, int... Rays>
inline void TChessEngine::SlideAlong(TMoveEntry*& out, int i, int kind, std::uint64_t occupied) const {
    (SlideRay<CapturesOnly, Rays>(out, i, kind, occupied), ...);
}

// Pawns standing on their own side's last rank have nowhere to go and are left out; a
// double step starts only from a pawn's second rank, never from its first.
template <bool CapturesOnly> void TChessEngine::Generate() {
    const int p = FPly;
    TMoveEntry* out = FMoves + FListStart[p];
    const int side = FSide;
    const int xside = FXSide;

    const std::uint64_t occupied = FOccupancy[White] | FOccupancy[Black];
    // The side's own pieces in square order; for captures, without the pawns that have
    // neither a capture nor a push to the last rank.
    std::uint64_t pieces = FOccupancy[side];
    if constexpr (CapturesOnly) {
        const std::uint64_t pawns = FBits[side][Pawn];
        const std::uint64_t victims = FOccupancy[xside];
        const std::uint64_t active =
            side == White ? ((victims << 9) & ~FileA) | ((victims << 7) & ~FileH) | ((~occupied << 8) & 0xFF00ULL)
                          : ((victims >> 7) & ~FileA) | ((victims >> 9) & ~FileH) |
                                ((~occupied >> 8) & 0x00FF000000000000ULL);
        pieces &= ~(pawns & ~active);
    }
    for (std::uint64_t own = pieces; own; own &= own - 1) {
        const int i = LowestSquare(own);
        const int kind = FPiece[i];
        const int file = FileOfSquare(i);
        switch (kind) {
        case Pawn:
            if (side == White) {
                if (i < 8) continue;
                if (file != 0 && FColor[i - 9] == Black) PushPawnMove(out, i, i - 9, mfPawn | mfCapture, CaptureScore(FPiece[i - 9], Pawn));
                if (file != 7 && FColor[i - 7] == Black) PushPawnMove(out, i, i - 7, mfPawn | mfCapture, CaptureScore(FPiece[i - 7], Pawn));
                if (FColor[i - 8] == Empty) {
                    if constexpr (CapturesOnly) {
                        if (i <= 15) PushPawnMove(out, i, i - 8, mfPawn, FHistory[i][i - 8]);
                    } else {
                        PushPawnMove(out, i, i - 8, mfPawn, FHistory[i][i - 8]);
                        if (i >= 48 && i < 56 && FColor[i - 16] == Empty)
                            PushPawnMove(out, i, i - 16, mfPawn | mfDoublePush, FHistory[i][i - 16]);
                    }
                }
            } else {
                if (i >= 56) continue;
                if (file != 0 && FColor[i + 7] == White) PushPawnMove(out, i, i + 7, mfPawn | mfCapture, CaptureScore(FPiece[i + 7], Pawn));
                if (file != 7 && FColor[i + 9] == White) PushPawnMove(out, i, i + 9, mfPawn | mfCapture, CaptureScore(FPiece[i + 9], Pawn));
                if (FColor[i + 8] == Empty) {
                    if constexpr (CapturesOnly) {
                        if (i >= 48) PushPawnMove(out, i, i + 8, mfPawn, FHistory[i][i + 8]);
                    } else {
                        PushPawnMove(out, i, i + 8, mfPawn, FHistory[i][i + 8]);
                        if (i >= 8 && i <= 15 && FColor[i + 16] == Empty)
                            PushPawnMove(out, i, i + 16, mfPawn | mfDoublePush, FHistory[i][i + 16]);
                    }
                }
            }
            break;

        // Knights and kings reach their squares in ascending order, as their steps run.
        case Knight:
        case King: {
            std::uint64_t targets = (kind == Knight ? FKnightMask[i] : FKingMask[i]) & ~FOccupancy[side];
            if constexpr (CapturesOnly) targets &= FOccupancy[xside];
            for (; targets; targets &= targets - 1) {
                const int n = LowestSquare(targets);
                if (FColor[n] == xside)
                    Push(out, i, n, 0, mfCapture, CaptureScore(FPiece[n], kind));
                else
                    Push(out, i, n, 0, 0, FHistory[i][n]);
            }
            break;
        }

        default:
            // Sliders, ray by ray; for captures only those with an opposing piece on a line.
            if constexpr (CapturesOnly) {
                const std::uint64_t lines = kind == Bishop ? FDiagonalLines[i]
                                            : kind == Rook ? FStraightLines[i]
                                                           : FDiagonalLines[i] | FStraightLines[i];
                if (!(lines & FOccupancy[xside])) continue;
            }
            switch (kind) {
            case Bishop: SlideAlong<CapturesOnly, 0, 2, 5, 7>(out, i, kind, occupied); break;
            case Rook: SlideAlong<CapturesOnly, 1, 3, 4, 6>(out, i, kind, occupied); break;
            default: SlideAlong<CapturesOnly, 0, 1, 2, 3, 4, 5, 6, 7>(out, i, kind, occupied); break;
            }
        }
    }

    if constexpr (!CapturesOnly) {
        if (side == White) {
            if (FCastle & 1) Push(out, 60, 62, 0, mfCastle, FHistory[60][62]);
            if (FCastle & 2) Push(out, 60, 58, 0, mfCastle, FHistory[60][58]);
        } else {
            if (FCastle & 4) Push(out, 4, 6, 0, mfCastle, FHistory[4][6]);
            if (FCastle & 8) Push(out, 4, 2, 0, mfCastle, FHistory[4][2]);
        }
    }

    const int e = FEpSquare;
    if (e >= 0) {
        const int file = FileOfSquare(e);
        const int flags = mfPawn | mfCapture | mfEnPassant;
        auto ownPawn = [&](int s) { return s >= 0 && s < 64 && FColor[s] == side && FPiece[s] == Pawn; };
        if (side == White) {
            if (file != 0 && ownPawn(e + 7)) PushPawnMove(out, e + 7, e, flags, CaptureScore(FPiece[e], Pawn));
            if (file != 7 && ownPawn(e + 9)) PushPawnMove(out, e + 9, e, flags, CaptureScore(FPiece[e], Pawn));
        } else {
            if (file != 0 && ownPawn(e - 9)) PushPawnMove(out, e - 9, e, flags, CaptureScore(FPiece[e], Pawn));
            if (file != 7 && ownPawn(e - 7)) PushPawnMove(out, e - 7, e, flags, CaptureScore(FPiece[e], Pawn));
        }
    }

    FListEnd[p] = int(out - FMoves);
    FListStart[p + 1] = FListEnd[p];
}

void TChessEngine::GenerateMoves() { Generate<false>(); }

void TChessEngine::GenerateCaptures() { Generate<true>(); }
