// Counting leaf nodes and listing the legal moves, both by the engine's own legality.

#include "ChessEngine.h"

#include <bit>

using namespace engine;

std::uint64_t TChessEngine::Perft(int depth) {
    if (depth <= 0) return 1;
    return PerftFrom(depth);
}

namespace {
constexpr bool RayDescends[8] = {true, true, true, true, false, false, false, false};
constexpr bool RayIsDiagonal[8] = {true, false, true, false, false, true, false, true};
} // namespace

// The last ply is counted without making the moves where the generator's move is known to be
// legal: a lone king not in check is exposed only by a pinned piece leaving its line. King
// moves, castling, en passant, checks and several kings are tried on the board as before.
std::uint64_t TChessEngine::CountLegalMoves() {
    const int side = FSide;
    const int xside = FXSide;
    const bool inCheck = InCheck(side);
    GenerateMoves();
    const int p = FPly;
    const std::uint64_t kings = FBits[side][King];
    const bool loneKing = kings && !(kings & (kings - 1));
    const int k = loneKing ? std::countr_zero(kings) : -1;

    std::uint64_t pinned = 0;
    if (loneKing && !inCheck) {
        const std::uint64_t occupied = FOccupancy[White] | FOccupancy[Black];
        for (int d = 0; d < 8; ++d) {
            const std::uint64_t sliders =
                FBits[xside][Queen] | (RayIsDiagonal[d] ? FBits[xside][Bishop] : FBits[xside][Rook]);
            if (!(sliders & FRayMask[k][d])) continue;
            const std::uint64_t near = FRayMask[k][d] & occupied;
            const int first = RayDescends[d] ? 63 - std::countl_zero(near) : std::countr_zero(near);
            if (!((FOccupancy[side] >> first) & 1)) continue;
            const std::uint64_t beyond = FRayMask[first][d] & occupied;
            if (!beyond) continue;
            const int second = RayDescends[d] ? 63 - std::countl_zero(beyond) : std::countr_zero(beyond);
            if ((sliders >> second) & 1) pinned |= std::uint64_t(1) << first;
        }
    }

    std::uint64_t nodes = 0;
    for (int i = FListStart[p]; i < FListEnd[p]; ++i) {
        const TEngineMove m = FMoves[i].Move;
        if (inCheck || !loneKing || m.From == k || (m.Flags & (mfCastle | mfEnPassant))) {
            if (MakeMove(m, inCheck)) {
                UnmakeMove();
                ++nodes;
            }
        } else if (!((pinned >> m.From) & 1) || FLineDirection[k][m.To] == FLineDirection[k][m.From]) {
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
