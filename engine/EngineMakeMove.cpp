// Making and taking back moves in place, with the legality tests the generator leaves out.

#include "ChessEngine.h"

using namespace engine;

namespace {
// Castling by the king's destination: the rook's corner and the square it lands on.
struct CastleRook {
    int Corner;
    int Landing;
};
constexpr CastleRook RookOfCastling(int kingTo) {
    switch (kingTo) {
    case 62: return {63, 61};
    case 58: return {56, 59};
    case 6: return {7, 5};
    default: return {0, 3};
    }
}
} // namespace

bool TChessEngine::MakeMove(TEngineMove m) {
    const int from = m.From;
    const int to = m.To;
    const int flags = m.Flags;

    if (flags & mfCastle) {
        if (InCheck(FSide)) return false;
        auto empty = [this](int s) { return FColor[s] == Empty; };
        switch (to) {
        case 62:
            if (!empty(61) || !empty(62) || IsAttacked(61, FXSide) || IsAttacked(62, FXSide)) return false;
            break;
        case 58:
            // b1 must be free for the rook to pass but may be attacked: the king never crosses it.
            if (!empty(57) || !empty(58) || !empty(59) || IsAttacked(58, FXSide) || IsAttacked(59, FXSide))
                return false;
            break;
        case 6:
            if (!empty(5) || !empty(6) || IsAttacked(5, FXSide) || IsAttacked(6, FXSide)) return false;
            break;
        case 2:
            if (!empty(1) || !empty(2) || !empty(3) || IsAttacked(2, FXSide) || IsAttacked(3, FXSide)) return false;
            break;
        default: return false;
        }
        const CastleRook r = RookOfCastling(to);
        FColor[r.Landing] = FSide;
        FPiece[r.Landing] = Rook;
        FColor[r.Corner] = Empty;
        FPiece[r.Corner] = Empty;
    }

    TUndoEntry& u = FUndo[FPly];
    u.Move = m;
    u.Captured = FPiece[to];
    u.Castle = FCastle;
    u.EpSquare = FEpSquare;
    u.Fifty = FFifty;
    ++FPly;

    FCastle &= FCastleMask[from] & FCastleMask[to];
    if (flags & mfDoublePush)
        FEpSquare = FSide == White ? to + 8 : to - 8;
    else
        FEpSquare = -1;
    if (flags & (mfCapture | mfPawn))
        FFifty = 0;
    else
        ++FFifty;

    const int moving = FPiece[from];
    if (u.Captured == King && FColor[to] == FXSide) {
        // Only a position given with the wrong side to move lets a king be taken.
        if (--FKingCount[FXSide] == 1) FKingSquare[FXSide] = -2;
    }
    FColor[to] = FSide;
    FPiece[to] = (flags & mfPromotion) ? m.Promote : moving;
    FColor[from] = Empty;
    FPiece[from] = Empty;
    if (flags & mfEnPassant) {
        const int victim = FSide == White ? to + 8 : to - 8;
        FColor[victim] = Empty;
        FPiece[victim] = Empty;
    }
    if (moving == King && FKingCount[FSide] == 1) FKingSquare[FSide] = to;
    if (FKingSquare[FXSide] == -2) {
        for (int s = 0; s < 64; ++s)
            if (FPiece[s] == King && FColor[s] == FXSide) FKingSquare[FXSide] = s;
    }

    const int mover = FSide;
    FSide = FXSide;
    FXSide = mover;

    if (InCheck(FXSide)) {
        UnmakeMove();
        return false;
    }
    return true;
}

void TChessEngine::UnmakeMove() {
    const int mover = FXSide;
    FXSide = FSide;
    FSide = mover;
    --FPly;
    const TUndoEntry& u = FUndo[FPly];
    FCastle = u.Castle;
    FEpSquare = u.EpSquare;
    FFifty = u.Fifty;

    const int from = u.Move.From;
    const int to = u.Move.To;
    const int flags = u.Move.Flags;

    const int moved = (flags & mfPromotion) ? Pawn : FPiece[to];
    FColor[from] = FSide;
    FPiece[from] = moved;
    if (u.Captured == Empty) {
        FColor[to] = Empty;
        FPiece[to] = Empty;
    } else {
        FColor[to] = FXSide;
        FPiece[to] = u.Captured;
    }
    if (moved == King && FKingCount[FSide] == 1) FKingSquare[FSide] = from;
    if (u.Captured == King) {
        if (++FKingCount[FXSide] == 1) FKingSquare[FXSide] = to;
    }

    if (flags & mfCastle) {
        const CastleRook r = RookOfCastling(to);
        FColor[r.Corner] = FSide;
        FPiece[r.Corner] = Rook;
        FColor[r.Landing] = Empty;
        FPiece[r.Landing] = Empty;
    }
    if (flags & mfEnPassant) {
        const int victim = FSide == White ? to + 8 : to - 8;
        FColor[victim] = FXSide;
        FPiece[victim] = Pawn;
    }
}

bool TChessEngine::PlayRootMove(TEngineMove m) {
    if (FPly != 0 || !MakeMove(m)) return false;
    FPly = 0;
    FFifty = 0;
    FListStart[0] = 0;
    return true;
}
