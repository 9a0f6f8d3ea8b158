// Attack and check tests. They look outward from the attacked square, and only along the
// rays where the piece sets show a possible attacker; the answers are the same as asking
// every piece of the attacking colour whether it reaches the square.

#include "ChessEngine.h"

#include <bit>

using namespace engine;

namespace {
// The queen's directions in mailbox steps; the first, third, sixth and eighth are diagonal.
constexpr int RaySteps[8] = {-11, -10, -9, -1, 1, 9, 10, 11};
constexpr bool RayIsDiagonal[8] = {true, false, true, false, false, true, false, true};
} // namespace

bool TChessEngine::IsAttacked(int sq, int c) const {
    const auto& bits = FBits[c];
    if ((FPawnAttackers[c][sq] & bits[Pawn]) || (FKnightMask[sq] & bits[Knight]) || (FKingMask[sq] & bits[King]))
        return true;
    const std::uint64_t diagonal = bits[Bishop] | bits[Queen];
    const std::uint64_t straight = bits[Rook] | bits[Queen];
    if (!(diagonal | straight)) return false;

    const int origin = FMailboxIndex[sq];
    for (int d = 0; d < 8; ++d) {
        const std::uint64_t sliders = RayIsDiagonal[d] ? diagonal : straight;
        if (!(sliders & FRayMask[sq][d])) continue;
        // The first piece on the ray decides.
        for (int idx = origin + RaySteps[d];; idx += RaySteps[d]) {
            const int n = FMailbox[idx];
            if (n < 0) break;
            if (FColor[n] == Empty) continue;
            if (sliders & (std::uint64_t(1) << n)) return true;
            break;
        }
    }
    return false;
}

// With several kings the first one in square order is the one that counts.
int TChessEngine::KingSquare(int colour) const {
    const std::uint64_t kings = FBits[colour][King];
    return kings ? std::countr_zero(kings) : -1;
}

bool TChessEngine::InCheck(int colour) const {
    const int k = KingSquare(colour);
    return k >= 0 && IsAttacked(k, 1 - colour);
}
