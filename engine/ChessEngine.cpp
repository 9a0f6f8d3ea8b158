// Construction, the constant tables and the copy of the board's position.

#include "ChessEngine.h"

#include <cstring>

using namespace engine;

namespace {

// Piece-square tables written from White's side, rank 8 first; Black reads them mirrored.
constexpr std::int32_t PawnTable[64] = {
     0,  0,  0,   0,   0,  0,  0, 0,
     5, 10, 15,  20,  20, 15, 10, 5,
     4,  8, 12,  16,  16, 12,  8, 4,
     3,  6,  9,  12,  12,  9,  6, 3,
     2,  4,  6,   8,   8,  6,  4, 2,
     1,  2,  3,   4,   4,  3,  2, 1,
     0,  0,  0, -20, -20,  0,  0, 0,
     0,  0,  0,   0,   0,  0,  0, 0,
};

// Only the f, g and h files score, rising toward White's back rank: 5 on the fourth rank, 10 on
// the third, 20 on the second; every other square is 0.
constexpr std::int32_t KingWingShelter[64] = {
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  0,  0,  0,
    0, 0, 0, 0, 0,  5,  5,  5,
    0, 0, 0, 0, 0, 10, 10, 10,
    0, 0, 0, 0, 0, 20, 20, 20,
    0, 0, 0, 0, 0,  0,  0,  0,
};

// The same values on the a, b and c files.
constexpr std::int32_t QueenWingShelter[64] = {
     0,  0,  0, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
     5,  5,  5, 0, 0, 0, 0, 0,
    10, 10, 10, 0, 0, 0, 0, 0,
    20, 20, 20, 0, 0, 0, 0, 0,
     0,  0,  0, 0, 0, 0, 0, 0,
};

// Centre squares score up to 10 and edge squares -10, except the whole back rank, which is -20
// from White's side.
constexpr std::int32_t MinorPieceTable[64] = {
    -10, -10, -10, -10, -10, -10, -10, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,  10,  10,   5,   0, -10,
    -10,   0,   5,   5,   5,   5,   0, -10,
    -10,   0,   0,   0,   0,   0,   0, -10,
    -20, -20, -20, -20, -20, -20, -20, -20,
};

// Every square off the two home rows costs 40; on the back rank c1 and g1 score best at 10, and d1
// and f1 worst at -20.
constexpr std::int32_t KingMiddleGameTable[64] = {
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -40, -40, -40, -40, -40, -40, -40, -40,
    -20, -20, -20, -20, -20, -20, -20, -20,
    -10,   0,  10, -20,   0, -20,  10,   0,
};

// Highest in the middle: 10 on the four centre squares, falling to -5 on every edge square.
constexpr std::int32_t KingEndGameTable[64] = {
    -5, -5, -5, -5, -5, -5, -5, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5,  0,  5,  5,  5,  5,  0, -5,
    -5,  0,  5, 10, 10,  5,  0, -5,
    -5,  0,  5, 10, 10,  5,  0, -5,
    -5,  0,  5,  5,  5,  5,  0, -5,
    -5,  0,  0,  0,  0,  0,  0, -5,
    -5, -5, -5, -5, -5, -5, -5, -5,
};

// Offsets on the 10-wide mailbox, where a row is 10 and a column 1: a knight's -21 is two rows
// toward row 0 and one column left.
constexpr std::int32_t KnightSteps[8] = {-21, -19, -12, -8, 8, 12, 19, 21};
constexpr std::int32_t BishopSteps[4] = {-11, -9, 9, 11};
constexpr std::int32_t RookSteps[4] = {-10, -1, 1, 10};
// Indexes 0, 2, 5 and 7 are diagonal and 1, 3, 4 and 6 straight; the ray tables, FLineDirection
// and the king all use this order.
constexpr std::int32_t QueenSteps[8] = {-11, -10, -9, -1, 1, 9, 10, 11};

} // namespace

// No position is loaded here: every square is Empty until LoadPosition fills it.
TChessEngine::TChessEngine() {
    for (auto& e : FMoves) e = TMoveEntry{};
    std::memset(FListStart, 0, sizeof FListStart);
    std::memset(FListEnd, 0, sizeof FListEnd);
    std::memset(FHistory, 0, sizeof FHistory);
    std::memset(FPVLength, 0, sizeof FPVLength);
    std::memset(FPieceSquare, 0, sizeof FPieceSquare);
    for (auto& u : FUndo) u = TUndoEntry{};
    for (auto& row : FPV)
        for (auto& m : row) m = TEngineMove{};
    for (auto& m : FBestLine) m = TEngineMove{};
    for (int s = 0; s < 64; ++s) {
        FColor[s] = Empty;
        FPiece[s] = Empty;
    }
    InitConstantTables();
    ClearPawnCache();
}

void TChessEngine::InitConstantTables() {
    // Every entry starts at -1 so that a step off the board lands on -1; 12 rows of 10 leave two
    // border rows above and below, deep enough for a knight's 21.
    for (int i = 0; i < 120; ++i) FMailbox[i] = -1;
    for (int s = 0; s < 64; ++s) {
        // Square s (0 = a8, row s / 8) goes to 21 + 10 × row + column: a8 is 21 and h1 is 21 + 70
        // + 7 = 98, so a knight's 98 + 21 = 119 still falls inside the array.
        FMailboxIndex[s] = 21 + 10 * (s / 8) + (s % 8);
        FMailbox[FMailboxIndex[s]] = s;
        // The castling bits left standing after a piece leaves or enters the square, in
        // LoadPosition's order (1 white king side, 2 white queen side, 4 black king side, 8 black
        // queen side); 15 keeps all four.
        FCastleMask[s] = 15;
        // s ^ 56 keeps the column and mirrors the row: a7 (8) becomes a2 (48).
        FFlip[s] = s ^ 56;
    }
    FCastleMask[0] = 7;    // a8: black queen side
    FCastleMask[4] = 3;    // e8: both black rights
    FCastleMask[7] = 11;   // h8: black king side
    FCastleMask[56] = 13;  // a1: white queen side
    FCastleMask[60] = 12;  // e1: both white rights
    FCastleMask[63] = 14;  // h1: white king side

    std::memset(FDirections, 0, sizeof FDirections);
    // Copies count steps into the kind's row of FDirections; entries past count stay zero from the
    // memset above.
    auto setDirections = [this](int kind, const std::int32_t* steps, int count, bool slides) {
        FDirCount[kind] = count;
        FSlides[kind] = slides;
        for (int d = 0; d < count; ++d) FDirections[kind][d] = steps[d];
    };
    // Pawns get no direction list, as their steps depend on colour.
    FDirCount[Pawn] = 0;
    FSlides[Pawn] = false;
    setDirections(Knight, KnightSteps, 8, false);
    setDirections(Bishop, BishopSteps, 4, true);
    setDirections(Rook, RookSteps, 4, true);
    setDirections(Queen, QueenSteps, 8, true);
    // The king uses the queen's eight steps without sliding, so one square each way.
    setDirections(King, QueenSteps, 8, false);

    FPieceValue[Pawn] = 100;
    FPieceValue[Knight] = 300;
    FPieceValue[Bishop] = 300;
    FPieceValue[Rook] = 500;
    FPieceValue[Queen] = 900;
    FPieceValue[King] = 0;

    // FBaseTable is indexed by table, in this copying order, not by piece kind.
    std::memcpy(FBaseTable[0], PawnTable, sizeof PawnTable);
    std::memcpy(FBaseTable[1], KingWingShelter, sizeof KingWingShelter);
    std::memcpy(FBaseTable[2], QueenWingShelter, sizeof QueenWingShelter);
    std::memcpy(FBaseTable[3], MinorPieceTable, sizeof MinorPieceTable);
    std::memcpy(FBaseTable[4], KingMiddleGameTable, sizeof KingMiddleGameTable);
    std::memcpy(FBaseTable[5], KingEndGameTable, sizeof KingEndGameTable);

    // Filling with -1 bytes gives -1 in every int8_t, the value for squares sharing no line.
    std::memset(FLineDirection, -1, sizeof FLineDirection);
    for (int s = 0; s < 64; ++s) {
        const int origin = FMailboxIndex[s];
        FKnightMask[s] = 0;
        FKingMask[s] = 0;
        for (int d = 0; d < 8; ++d) {
            const int k = FMailbox[origin + KnightSteps[d]];
            if (k >= 0) FKnightMask[s] |= std::uint64_t(1) << k;
            const int n = FMailbox[origin + QueenSteps[d]];
            if (n >= 0) FKingMask[s] |= std::uint64_t(1) << n;
            FRayMask[s][d] = 0;
            FRayLength[s][d] = 0;
            // Walks until a border entry: from a1 (56) along direction 1 (-10) it collects a2 to
            // a8, so FRayLength[56][1] is 7 and FLineDirection[56][48] is 1.
            for (int idx = origin + QueenSteps[d]; FMailbox[idx] >= 0; idx += QueenSteps[d]) {
                FRayMask[s][d] |= std::uint64_t(1) << FMailbox[idx];
                FLineDirection[s][FMailbox[idx]] = std::int8_t(d);
                ++FRayLength[s][d];
            }
        }
        FDiagonalLines[s] = FRayMask[s][0] | FRayMask[s][2] | FRayMask[s][5] | FRayMask[s][7];
        FStraightLines[s] = FRayMask[s][1] | FRayMask[s][3] | FRayMask[s][4] | FRayMask[s][6];
        // A white pawn takes towards row 0, so it attacks s from one row further down.
        FPawnAttackers[White][s] = 0;
        FPawnAttackers[Black][s] = 0;
        const int file = s % 8;
        // The column tests stop wrap-around: for s on the h file, s + 9 is the a-file square two
        // rows down. For e5 (28) White's attackers are d4 (35) and f4 (37); the range tests drop
        // squares past the edge rows.
        if (file != 7 && s + 9 < 64) FPawnAttackers[White][s] |= std::uint64_t(1) << (s + 9);
        if (file != 0 && s + 7 < 64) FPawnAttackers[White][s] |= std::uint64_t(1) << (s + 7);
        if (file != 0 && s - 9 >= 0) FPawnAttackers[Black][s] |= std::uint64_t(1) << (s - 9);
        if (file != 7 && s - 7 >= 0) FPawnAttackers[Black][s] |= std::uint64_t(1) << (s - 7);
    }
}

void TChessEngine::LoadPosition(std::string_view squares, bool whiteToMove, CastleSet castling,
                                Square enPassant) {
    for (int s = 0; s < 64; ++s) {
        // A short string leaves its remaining squares empty instead of reading past its end.
        const char letter = s < int(squares.size()) ? squares[std::size_t(s)] : ' ';
        int colour = Empty, kind = Empty;
        switch (letter) {
        case 'P': colour = White; kind = Pawn; break;
        case 'N': colour = White; kind = Knight; break;
        case 'B': colour = White; kind = Bishop; break;
        case 'R': colour = White; kind = Rook; break;
        case 'Q': colour = White; kind = Queen; break;
        case 'K': colour = White; kind = King; break;
        case 'p': colour = Black; kind = Pawn; break;
        case 'n': colour = Black; kind = Knight; break;
        case 'b': colour = Black; kind = Bishop; break;
        case 'r': colour = Black; kind = Rook; break;
        case 'q': colour = Black; kind = Queen; break;
        case 'k': colour = Black; kind = King; break;
        default: break;
        }
        FColor[s] = colour;
        FPiece[s] = kind;
    }
    FSide = whiteToMove ? White : Black;
    FXSide = whiteToMove ? Black : White;

    // The board may keep a right whose rook was taken on its corner; castling on the bits
    // alone would then conjure a rook out of nothing.
    auto stands = [this](int s, int colour, int kind) { return FColor[s] == colour && FPiece[s] == kind; };
    FCastle = 0;
    // These bits match the masks in InitConstantTables; each right needs the king on e1 or e8 and
    // the rook on its own corner.
    if (castling.Has(WhiteKingSide) && stands(60, White, King) && stands(63, White, Rook)) FCastle |= 1;
    if (castling.Has(WhiteQueenSide) && stands(60, White, King) && stands(56, White, Rook)) FCastle |= 2;
    if (castling.Has(BlackKingSide) && stands(4, Black, King) && stands(7, Black, Rook)) FCastle |= 4;
    if (castling.Has(BlackQueenSide) && stands(4, Black, King) && stands(0, Black, Rook)) FCastle |= 8;

    // The capture en passant removes the pawn beside the capturer and the take-back puts one
    // there again, so the square counts only when the opponent's pawn has just passed it.
    FEpSquare = -1;
    // The board's Square counts from 1, so a value of 0 gives -1 and sets no square.
    const int ep = int(enPassant) - 1;
    if (ep >= 0 && ep < 64 && FColor[ep] == Empty) {
        // With White to move, the black pawn that passed ep stands one row further from row 0, at
        // ep + 8: d6 (19) needs a black pawn on d5 (27).
        if (FSide == White && RowOfSquare(ep) == 2 && stands(ep + 8, Black, Pawn)) FEpSquare = ep;
        if (FSide == Black && RowOfSquare(ep) == 5 && stands(ep - 8, White, Pawn)) FEpSquare = ep;
    }

    // The fifty-move counter and ply restart at zero, and ply 0's move list begins at the bottom
    // of the move stack; RecountPieces then rebuilds the piece sets and totals from the squares
    // just written.
    FFifty = 0;
    FPly = 0;
    FListStart[0] = 0;
    RecountPieces();
}
