// Counting leaf nodes and listing the legal moves, both by the engine's own legality.

#include "ChessEngine.h"

using namespace engine;

std::uint64_t TChessEngine::Perft(int depth) {
    if (depth <= 0) return 1;
    return PerftFrom(depth);
}

std::uint64_t TChessEngine::PerftFrom(int depth) {
    if (LeavesTables()) return 0;
    const bool inCheck = InCheck(FSide);
    GenerateMoves();
    const int p = FPly;
    std::uint64_t nodes = 0;
    for (int i = FListStart[p]; i < FListEnd[p]; ++i) {
        if (!MakeMove(FMoves[i].Move, inCheck)) continue;
        nodes += depth == 1 ? 1 : PerftFrom(depth - 1);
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
