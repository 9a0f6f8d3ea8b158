// The answers to a check without the whole move list.
//
// A node in check tries only the moves that may answer it (moves of a king, moves to the
// checker's square or between it and the king, en passant), in the order the picking gives
// them within the whole list. As far as their scores differ, that order is simply by score:
// the picking takes the highest score first, and only equal scores are decided by the places
// the swaps left them in. So the answers are found from their destinations and sorted, and
// the whole list is only counted, for the move stack's height that the deeper plies see; the
// search takes answers of equal scores from the whole list, generated after all.

#include "ChessEngine.h"
#include "MoveListWriting.h"

using namespace engine;
using namespace move_list;

template <int D> inline int TChessEngine::RayMoves(int i, std::uint64_t occupied, std::uint64_t victims) const {
    // Without a branch on whether the ray is blocked: an open ray's scan finds the square beside
    // it at the board's far end, whose figures are then masked out.
    const std::uint64_t blockers = FRayMask[i][D] & occupied;
    const int first = RayDescends[D] ? HighestSquare(blockers | 1) : LowestSquare(blockers | Bit(63));
    const int blocked = -int(blockers != 0);
    // The empty squares before the first piece, and that piece when it can be taken.
    return FRayLength[i][D] - ((FRayLength[first][D] + 1 - int((victims >> first) & 1)) & blocked);
}

int TChessEngine::CountMoves() const {
    const int side = FSide;
    const std::uint64_t own = FOccupancy[side];
    const std::uint64_t victims = FOccupancy[FXSide];
    const std::uint64_t occupied = own | victims;
    const std::uint64_t empty = ~occupied;
    const auto& bits = FBits[side];

    // Pawns on their own side's last rank do not move; a double step starts from the second rank.
    int count = 0;
    if (side == White) {
        const std::uint64_t pawns = bits[Pawn] & ~0xFFULL;
        const std::uint64_t single = (pawns >> 8) & empty;
        count += PawnMoveCount(((pawns & ~FileA) >> 9) & victims) + PawnMoveCount(((pawns & ~FileH) >> 7) & victims) +
                 PawnMoveCount(single) + CountSquares(((single & 0x0000FF0000000000ULL) >> 8) & empty);
    } else {
        const std::uint64_t pawns = bits[Pawn] & ~0xFF00000000000000ULL;
        const std::uint64_t single = (pawns << 8) & empty;
        count += PawnMoveCount(((pawns & ~FileA) << 7) & victims) + PawnMoveCount(((pawns & ~FileH) << 9) & victims) +
                 PawnMoveCount(single) + CountSquares(((single & 0x0000000000FF0000ULL) << 8) & empty);
    }
    for (std::uint64_t k = bits[Knight]; k; k &= k - 1) count += CountSquares(FKnightMask[LowestSquare(k)] & ~own);
    for (std::uint64_t k = bits[King]; k; k &= k - 1) count += CountSquares(FKingMask[LowestSquare(k)] & ~own);
    for (std::uint64_t d = bits[Bishop] | bits[Queen]; d; d &= d - 1) {
        const int i = LowestSquare(d);
        count += RayMoves<0>(i, occupied, victims) + RayMoves<2>(i, occupied, victims) +
                 RayMoves<5>(i, occupied, victims) + RayMoves<7>(i, occupied, victims);
    }
    for (std::uint64_t s = bits[Rook] | bits[Queen]; s; s &= s - 1) {
        const int i = LowestSquare(s);
        count += RayMoves<1>(i, occupied, victims) + RayMoves<3>(i, occupied, victims) +
                 RayMoves<4>(i, occupied, victims) + RayMoves<6>(i, occupied, victims);
    }
    // Castling is listed by the rights alone.
    const int rights = side == White ? FCastle & 3 : FCastle >> 2 & 3;
    count += (rights & 1) + (rights >> 1);
    if (FEpSquare >= 0) count += CountSquares(FPawnAttackers[side][FEpSquare] & bits[Pawn]);
    return count;
}

int TChessEngine::GenerateCheckAnswers(std::uint64_t evasions, int& count) {
    const int p = FPly;
    TMoveEntry* const first = FMoves + FListStart[p];
    TMoveEntry* out = first;
    const int side = FSide;
    const int xside = FXSide;
    const auto& bits = FBits[side];
    const std::uint64_t own = FOccupancy[side];

    auto score = [this](int from, int to, int kind) {
        return FColor[to] == FXSide ? CaptureScore(FPiece[to], kind) : FHistory[from][to];
    };
    for (std::uint64_t kings = bits[King]; kings; kings &= kings - 1) {
        const int k = LowestSquare(kings);
        for (std::uint64_t targets = FKingMask[k] & ~own; targets; targets &= targets - 1) {
            const int n = LowestSquare(targets);
            Push(out, k, n, 0, FColor[n] == xside ? mfCapture : 0, score(k, n, King));
        }
    }

    // Every other piece that reaches a square of the check: taking the checker or stepping
    // between. Pawns on their own side's last rank do not move.
    const int forward = side == White ? -8 : 8;
    const std::uint64_t movingPawns = bits[Pawn] & ~(side == White ? 0xFFULL : 0xFF00000000000000ULL);
    for (std::uint64_t squares = evasions; squares; squares &= squares - 1) {
        const int s = LowestSquare(squares);
        if (FColor[s] == xside) {
            for (std::uint64_t pawns = FPawnAttackers[side][s] & movingPawns; pawns; pawns &= pawns - 1)
                PushPawnMove(out, LowestSquare(pawns), s, mfPawn | mfCapture, CaptureScore(FPiece[s], Pawn));
        } else {
            const int from = s - forward;
            if (from >= 0 && from < 64 && ((movingPawns >> from) & 1)) {
                PushPawnMove(out, from, s, mfPawn, FHistory[from][s]);
            } else if (from >= 0 && from < 64 && FColor[from] == Empty) {
                const int start = from - forward;
                const bool home = side == White ? start >= 48 && start < 56 : start >= 8 && start <= 15;
                if (home && ((movingPawns >> start) & 1)) PushPawnMove(out, start, s, mfPawn | mfDoublePush, FHistory[start][s]);
            }
        }
        const int flags = FColor[s] == xside ? mfCapture : 0;
        for (std::uint64_t knights = FKnightMask[s] & bits[Knight]; knights; knights &= knights - 1) {
            const int from = LowestSquare(knights);
            Push(out, from, s, 0, flags, score(from, s, Knight));
        }
        ForSlidersReaching(s, side, [&](int from, int) {
            Push(out, from, s, 0, flags, score(from, s, FPiece[from]));
            return false;
        });
    }

    const int e = FEpSquare;
    if (e >= 0)
        for (std::uint64_t pawns = FPawnAttackers[side][e] & bits[Pawn]; pawns; pawns &= pawns - 1)
            PushPawnMove(out, LowestSquare(pawns), e, mfPawn | mfCapture | mfEnPassant, CaptureScore(FPiece[e], Pawn));

    // Highest score first; the answers before the first two of equal score have their order.
    count = int(out - first);
    for (int j = 1; j < count; ++j) {
        const TMoveEntry entry = first[j];
        int k = j;
        for (; k > 0 && first[k - 1].Score < entry.Score; --k) first[k] = first[k - 1];
        first[k] = entry;
    }
    int distinct = 0;
    while (distinct < count && (distinct + 1 == count || first[distinct].Score != first[distinct + 1].Score))
        ++distinct;
    return distinct;
}
