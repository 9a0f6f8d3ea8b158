// Counting leaf nodes and listing the legal moves, both by the engine's own legality.

#include "ChessEngine.h"


using namespace engine;

std::uint64_t TChessEngine::Perft(int depth) {
    if (depth <= 0) return 1;
    return PerftFrom(depth);
}

namespace {
constexpr int SliderRays[3][8] = {{0, 2, 5, 7}, {1, 3, 4, 6}, {0, 1, 2, 3, 4, 5, 6, 7}};
} // namespace

// The last ply is counted without making the moves where their legality is known: a lone
// king not in check is exposed only by a pinned piece leaving its line, so the other pieces'
// squares are counted as sets, as the generator would list them. King moves, castling and en
// passant are tried on the board, and so is every move in check or with several kings.
std::uint64_t TChessEngine::CountLegalMoves() {
    const int side = FSide;
    const int xside = FXSide;
    const bool inCheck = InCheck(side);
    const std::uint64_t kings = FBits[side][King];
    if (inCheck || !kings || (kings & (kings - 1))) return CountByMaking(inCheck);
    const int k = LowestSquare(kings);
    const std::uint64_t occupied = FOccupancy[White] | FOccupancy[Black];
    const std::uint64_t own = FOccupancy[side];
    const std::uint64_t enemy = FOccupancy[xside];

    std::uint64_t pinned = 0;
    for (int d = 0; d < 8; ++d) {
        const std::uint64_t sliders =
            FBits[xside][Queen] | (RayIsDiagonal[d] ? FBits[xside][Bishop] : FBits[xside][Rook]);
        if (!(sliders & FRayMask[k][d])) continue;
        const int first = NearestOnRay(FRayMask[k][d] & occupied, d);
        if (!((own >> first) & 1)) continue;
        const std::uint64_t beyond = FRayMask[first][d] & occupied;
        if (beyond && ((sliders >> NearestOnRay(beyond, d)) & 1)) pinned |= Bit(first);
    }

    std::uint64_t nodes = 0;
    for (std::uint64_t pieces = own & ~kings; pieces; pieces &= pieces - 1) {
        const int i = LowestSquare(pieces);
        const int kind = FPiece[i];
        std::uint64_t targets = 0;
        if (kind == Pawn) {
            const int file = FileOfSquare(i);
            if (side == White) {
                if (i < 8) continue;
                if (file != 0 && ((enemy >> (i - 9)) & 1)) targets |= Bit(i - 9);
                if (file != 7 && ((enemy >> (i - 7)) & 1)) targets |= Bit(i - 7);
                if (!((occupied >> (i - 8)) & 1)) {
                    targets |= Bit(i - 8);
                    if (i >= 48 && i < 56 && !((occupied >> (i - 16)) & 1)) targets |= Bit(i - 16);
                }
            } else {
                if (i >= 56) continue;
                if (file != 0 && ((enemy >> (i + 7)) & 1)) targets |= Bit(i + 7);
                if (file != 7 && ((enemy >> (i + 9)) & 1)) targets |= Bit(i + 9);
                if (!((occupied >> (i + 8)) & 1)) {
                    targets |= Bit(i + 8);
                    if (i >= 8 && i <= 15 && !((occupied >> (i + 16)) & 1)) targets |= Bit(i + 16);
                }
            }
        } else if (kind == Knight) {
            targets = FKnightMask[i] & ~own;
        } else {
            const int* rays = SliderRays[kind - Bishop];
            const int count = kind == Queen ? 8 : 4;
            for (int r = 0; r < count; ++r) {
                const int d = rays[r];
                std::uint64_t ray = FRayMask[i][d];
                if (const std::uint64_t blockers = ray & occupied) ray &= ~FRayMask[NearestOnRay(blockers, d)][d];
                targets |= ray;
            }
            targets &= ~own;
        }
        if ((pinned >> i) & 1) targets &= FRayMask[k][FLineDirection[k][i]];
        nodes += kind == Pawn ? PawnMoveCount(targets) : CountSquares(targets);
    }

    auto tryMove = [&](int from, int to, int flags) {
        if (MakeMove(TEngineMove{std::uint8_t(from), std::uint8_t(to), 0, std::uint8_t(flags)}, false)) {
            UnmakeMove();
            ++nodes;
        }
    };
    // Not in check, no slider's ray runs through the king's square: the king's steps need only
    // the attack test of their destinations.
    for (std::uint64_t targets = FKingMask[k] & ~own; targets; targets &= targets - 1)
        if (!IsAttacked(LowestSquare(targets), xside)) ++nodes;
    if (side == White) {
        if (FCastle & 1) tryMove(60, 62, mfCastle);
        if (FCastle & 2) tryMove(60, 58, mfCastle);
    } else {
        if (FCastle & 4) tryMove(4, 6, mfCastle);
        if (FCastle & 8) tryMove(4, 2, mfCastle);
    }
    const int e = FEpSquare;
    if (e >= 0) {
        const int flags = mfPawn | mfCapture | mfEnPassant;
        auto ownPawn = [&](int s) { return s >= 0 && s < 64 && FColor[s] == side && FPiece[s] == Pawn; };
        const int file = FileOfSquare(e);
        const int left = side == White ? e + 7 : e - 9;
        const int right = side == White ? e + 9 : e - 7;
        if (file != 0 && ownPawn(left)) tryMove(left, e, flags);
        if (file != 7 && ownPawn(right)) tryMove(right, e, flags);
    }
    return nodes;
}

// Every generated move tried on the board.
std::uint64_t TChessEngine::CountByMaking(bool inCheck) {
    GenerateMoves();
    const int p = FPly;
    std::uint64_t nodes = 0;
    for (int i = FListStart[p]; i < FListEnd[p]; ++i) {
        if (MakeMove(FMoves[i].Move, inCheck)) {
            UnmakeMove();
            ++nodes;
        }
    }
    return nodes;
}

std::uint64_t TChessEngine::PerftFrom(int depth) {
    if (LeavesTables()) return 0;
    if (depth == 1) return CountLegalMoves();
    const bool inCheck = InCheck(FSide);
    GenerateMoves();
    const int p = FPly;
    std::uint64_t nodes = 0;
    for (int i = FListStart[p]; i < FListEnd[p]; ++i) {
        if (!MakeMove(FMoves[i].Move, inCheck)) continue;
        nodes += PerftFrom(depth - 1);
        UnmakeMove();
    }
    return nodes;
}

int TChessEngine::LegalMoves(TEngineMove* out, int capacity) {
    const bool inCheck = InCheck(FSide);
    GenerateMoves();
    const int p = FPly;
    int n = 0;
    for (int i = FListStart[p]; i < FListEnd[p]; ++i) {
        const TEngineMove m = FMoves[i].Move;
        if (!MakeMove(m, inCheck)) continue;
        UnmakeMove();
        if (n < capacity) out[n] = m;
        ++n;
    }
    return n < capacity ? n : capacity;
}
