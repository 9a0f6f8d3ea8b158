// Making and taking back moves in place, with the legality tests the generator leaves out.

#include "ChessEngine.h"

using namespace engine;

namespace {
// Castling by the king's destination: the rook's corner and the square it lands on.
struct CastleRook {
    int Corner;
    int Landing;
};
// The default serves destination 2; MakeMove refuses any other square first.
constexpr CastleRook RookOfCastling(int kingTo) {
    switch (kingTo) {
    case 62: return {63, 61};
    case 58: return {56, 59};
    case 6: return {7, 5};
    default: return {0, 3};
    }
}
} // namespace

// Finds out whether the mover is in check, for the castling and king-safety tests.
bool TChessEngine::MakeMove(TEngineMove m) { return MakeMove(m, InCheck(FSide)); }

bool TChessEngine::MakeMove(TEngineMove m, bool sideInCheck) {
    const int from = m.From;
    const int to = m.To;
    const int flags = m.Flags;
    const int side = FSide;
    const int xside = FXSide;

    // Refused before anything is written, so no undo is needed. The king's own square is covered
    // by sideInCheck; each square it crosses or lands on must be empty and unattacked.
    if (flags & mfCastle) {
        if (sideInCheck) return false;
        auto empty = [this](int s) { return FColor[s] == Empty; };
        switch (to) {
        case 62:
            if (!empty(61) || !empty(62) || IsAttacked(61, xside) || IsAttacked(62, xside)) return false;
            break;
        case 58:
            // b1 must be free for the rook to pass but may be attacked: the king never crosses it.
            if (!empty(57) || !empty(58) || !empty(59) || IsAttacked(58, xside) || IsAttacked(59, xside))
                return false;
            break;
        case 6:
            if (!empty(5) || !empty(6) || IsAttacked(5, xside) || IsAttacked(6, xside)) return false;
            break;
        case 2:
            if (!empty(1) || !empty(2) || !empty(3) || IsAttacked(2, xside) || IsAttacked(3, xside)) return false;
            break;
        default: return false;
        }
    }

    // The captured piece is read before the board changes, and the placement sums are saved whole
    // so UnmakeMove restores them without reversing each delta.
    TUndoEntry& u = FUndo[FPly];
    u.Move = m;
    u.Captured = FPiece[to];
    u.Castle = FCastle;
    u.EpSquare = FEpSquare;
    u.Fifty = FFifty;
    u.Placement[0] = FPlacement[0];
    u.Placement[1] = FPlacement[1];
    ++FPly;

    // XOR suits the rook's bitboards because the corner holds it and the landing square is empty:
    // for 62, bits 63 and 61 flip.
    if (flags & mfCastle) {
        const CastleRook r = RookOfCastling(to);
        FColor[r.Landing] = side;
        FPiece[r.Landing] = Rook;
        FColor[r.Corner] = Empty;
        FPiece[r.Corner] = Empty;
        FPlacement[side] += FPieceSquare[side][Rook][r.Landing] - FPieceSquare[side][Rook][r.Corner];
        FBits[side][Rook] ^= Bit(r.Corner) | Bit(r.Landing);
        FOccupancy[side] ^= Bit(r.Corner) | Bit(r.Landing);
    }

    // Both ends count, so moving from or capturing on a square clears whatever rights FCastleMask
    // ties to it.
    FCastle &= FCastleMask[from] & FCastleMask[to];
    // The square passed over: a white push from 52 to 36 leaves 44.
    if (flags & mfDoublePush)
        FEpSquare = side == White ? to + 8 : to - 8;
    else
        FEpSquare = -1;
    if (flags & (mfCapture | mfPawn))
        FFifty = 0;
    else
        ++FFifty;

    // Read before the board changes; on a promotion the placement sum and bit sets take placed at
    // to and moving at from.
    const int moving = FPiece[from];
    const int placed = (flags & mfPromotion) ? m.Promote : moving;
    const int captured = u.Captured;
    if (captured != Empty) {
        FPlacement[xside] -= FPieceSquare[xside][captured][to];
        FBits[xside][captured] &= ~Bit(to);
        FOccupancy[xside] &= ~Bit(to);
    }
    FPlacement[side] += FPieceSquare[side][placed][to] - FPieceSquare[side][moving][from];
    FBits[side][moving] &= ~Bit(from);
    FBits[side][placed] |= Bit(to);
    FOccupancy[side] ^= Bit(from) | Bit(to);
    FColor[to] = side;
    FPiece[to] = placed;
    FColor[from] = Empty;
    FPiece[from] = Empty;
    // The victim stands behind to, which is why Captured stays Empty: a white pawn taking on 19
    // removes the pawn on 27.
    if (flags & mfEnPassant) {
        const int victim = side == White ? to + 8 : to - 8;
        FPlacement[xside] -= FPieceSquare[xside][Pawn][victim];
        FBits[xside][Pawn] &= ~Bit(victim);
        FOccupancy[xside] &= ~Bit(victim);
        FColor[victim] = Empty;
        FPiece[victim] = Empty;
    }

    FSide = xside;
    FXSide = side;

    // Sides are already swapped; on refusal the move is taken back, so a false return leaves the
    // position unchanged.
    if (LeftKingAttacked(m, moving, sideInCheck)) {
        UnmakeMove();
        return false;
    }
    return true;
}

void TChessEngine::UnmakeMove() {
    const int side = FXSide;  // the side that made the move
    const int xside = FSide;
    FSide = side;
    FXSide = xside;
    // Down first to reach the entry MakeMove wrote; the placement sums come back whole, so the
    // piece updates below leave them alone.
    --FPly;
    const TUndoEntry& u = FUndo[FPly];
    FCastle = u.Castle;
    FEpSquare = u.EpSquare;
    FFifty = u.Fifty;
    FPlacement[0] = u.Placement[0];
    FPlacement[1] = u.Placement[1];

    const int from = u.Move.From;
    const int to = u.Move.To;
    const int flags = u.Move.Flags;

    const int placed = FPiece[to];
    // After a promotion the piece on to is the new one, while a pawn goes back to from.
    const int moved = (flags & mfPromotion) ? Pawn : placed;
    FBits[side][placed] &= ~Bit(to);
    FBits[side][moved] |= Bit(from);
    FOccupancy[side] ^= Bit(from) | Bit(to);
    FColor[from] = side;
    FPiece[from] = moved;
    if (u.Captured == Empty) {
        FColor[to] = Empty;
        FPiece[to] = Empty;
    } else {
        FColor[to] = xside;
        FPiece[to] = u.Captured;
        FBits[xside][u.Captured] |= Bit(to);
        FOccupancy[xside] |= Bit(to);
    }

    if (flags & mfCastle) {
        const CastleRook r = RookOfCastling(to);
        FColor[r.Corner] = side;
        FPiece[r.Corner] = Rook;
        FColor[r.Landing] = Empty;
        FPiece[r.Landing] = Empty;
        FBits[side][Rook] ^= Bit(r.Corner) | Bit(r.Landing);
        FOccupancy[side] ^= Bit(r.Corner) | Bit(r.Landing);
    }
    if (flags & mfEnPassant) {
        const int victim = side == White ? to + 8 : to - 8;
        FColor[victim] = xside;
        FPiece[victim] = Pawn;
        FBits[xside][Pawn] |= Bit(victim);
        FOccupancy[xside] |= Bit(victim);
    }
}

// Only at ply 0: FPly is reset, so the move becomes the new root and cannot be taken back.
bool TChessEngine::PlayRootMove(TEngineMove m) {
    if (FPly != 0 || !MakeMove(m)) return false;
    FPly = 0;
    FFifty = 0;
    FListStart[0] = 0;
    return true;
}
