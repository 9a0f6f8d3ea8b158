// Attack and check tests. They look outward from the attacked square, and only along the
// rays where the piece sets show a possible attacker; the answers are the same as asking
// every piece of the attacking colour whether it reaches the square.

#include "ChessEngine.h"


using namespace engine;

inline int TChessEngine::FirstOnRay(int sq, int d) const {
    const std::uint64_t blockers = FRayMask[sq][d] & (FOccupancy[White] | FOccupancy[Black]);
    if (!blockers) return -1;
    return NearestOnRay(blockers, d);
}

bool TChessEngine::IsAttacked(int sq, int c) const {
    const auto& bits = FBits[c];
    if ((FPawnAttackers[c][sq] & bits[Pawn]) || (FKnightMask[sq] & bits[Knight]) || (FKingMask[sq] & bits[King]))
        return true;
    return ForSlidersReaching(sq, c, [](int, int) { return true; });
}

std::uint64_t TChessEngine::EvasionSquares() const {
    const int k = KingSquare(FSide);
    if (k < 0) return 0;
    const auto& bits = FBits[FXSide];
    std::uint64_t checkers =
        (FPawnAttackers[FXSide][k] & bits[Pawn]) | (FKnightMask[k] & bits[Knight]) | (FKingMask[k] & bits[King]);
    std::uint64_t between = 0;
    ForSlidersReaching(k, FXSide, [&](int from, int d) {
        checkers |= Bit(from);
        between |= FRayMask[k][d] & ~(FRayMask[from][d] | Bit(from));
        return false;
    });
    if (checkers & (checkers - 1)) return 0;
    return checkers | between;
}

// With several kings the first one in square order is the one that counts.
int TChessEngine::KingSquare(int colour) const {
    const std::uint64_t kings = FBits[colour][King];
    return kings ? LowestSquare(kings) : -1;
}

bool TChessEngine::InCheck(int colour) const {
    const int k = KingSquare(colour);
    return k >= 0 && IsAttacked(k, 1 - colour);
}

// Called after the move, with FXSide the side that made it. A lone king that stood safe can
// only be exposed along the line through the square its piece left: the mover blocks no new
// line and the opponent has not moved. Everything else asks the full attack test.
bool TChessEngine::LeftKingAttacked(TEngineMove m, int moved, bool sideWasInCheck) const {
    const int side = FXSide;
    const std::uint64_t kings = FBits[side][King];
    if (!kings) return false;
    if (sideWasInCheck || moved == King || (m.Flags & mfEnPassant) || (kings & (kings - 1)))
        return IsAttacked(LowestSquare(kings), FSide);
    const int k = LowestSquare(kings);
    const int d = FLineDirection[k][m.From];
    if (d < 0) return false;
    const std::uint64_t sliders =
        FBits[FSide][Queen] | (RayIsDiagonal[d] ? FBits[FSide][Bishop] : FBits[FSide][Rook]);
    if (!(sliders & FRayMask[k][d])) return false;
    return (sliders >> FirstOnRay(k, d)) & 1;
}
