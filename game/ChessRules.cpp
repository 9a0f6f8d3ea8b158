// Legality of moves, judged on the 64 piece letters alone.

#include "ChessGame.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
using Squares = std::array<char, 66>;

// Absolute file and rank distances: Df(E1, G1) = 2, Dr(E1, G1) = 0.
int Df(int a, int b) { return std::abs(FileOf(b) - FileOf(a)); }
int Dr(int a, int b) { return std::abs(RankOf(b) - RankOf(a)); }

// The square of the pawn taken when the pawn on `from` moves diagonally onto the
// en-passant square, None when the move takes nothing en passant.
int EnPassantVictim(const char* sq, int from, int to, Square enPassant) {
    // The pawn must move one file sideways onto the en-passant square, which must still be empty.
    if (enPassant == None || to != enPassant || Df(from, to) != 1 || sq[to] != ' ') return None;
    // A white pawn landing on rank 6 takes the black pawn below it on rank 5: with en passant on
    // D6, a pawn moving E5 to D6 removes D5.
    if (sq[from] == 'P' && RankOf(to) == 6 && sq[SquareAt(FileOf(to), 5)] == 'p') return SquareAt(FileOf(to), 5);
    if (sq[from] == 'p' && RankOf(to) == 3 && sq[SquareAt(FileOf(to), 4)] == 'P') return SquareAt(FileOf(to), 4);
    return None;
}

// Whether the king of one colour stands attacked on these squares. The first king letter
// found is the one tested. A missing white king counts as safe, a missing black king as
// attacked.
bool KingAttacked(const char* sq, bool white) {
    const char king = white ? 'K' : 'k';
    int k = 0;
    for (int s = 1; s <= 64; ++s)
        if (sq[s] == king) {
            k = s;
            break;
        }
    // Because of this, a board without a black king lets no black move pass
    // IsLegalIgnoringRepetition.
    if (k == 0) return !white;

    const int f = FileOf(k), r = RankOf(k);
    const char pawn = white ? 'p' : 'P', knight = white ? 'n' : 'N', bishop = white ? 'b' : 'B',
               rook = white ? 'r' : 'R', queen = white ? 'q' : 'Q', enemyKing = white ? 'k' : 'K';
    // Black pawns step down the board, so they attack a white king from the rank above: a king on
    // E4 is hit from D5 or F5.
    const int pawnRank = white ? r + 1 : r - 1;
    for (int df : {-1, 1}) {
        const int s = SquareAt(f + df, pawnRank);
        if (s != None && sq[s] == pawn) return true;
    }
    static constexpr int knightSteps[8][2] = {{1, 2}, {1, -2}, {-1, 2}, {-1, -2}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};
    for (const auto& d : knightSteps) {
        const int s = SquareAt(f + d[0], r + d[1]);
        if (s != None && sq[s] == knight) return true;
    }
    // The third number marks a diagonal ray, used by bishops and queens; the others are rook and
    // queen rays.
    static constexpr int rays[8][3] = {{1, 1, 1}, {1, -1, 1}, {-1, 1, 1}, {-1, -1, 1},
                                       {1, 0, 0}, {-1, 0, 0}, {0, 1, 0},  {0, -1, 0}};
    for (const auto& ray : rays) {
        const char slider = ray[2] ? bishop : rook;
        for (int i = 1; i <= 7; ++i) {
            const int s = SquareAt(f + ray[0] * i, r + ray[1] * i);
            if (s == None) break;
            const char c = sq[s];
            if (c == ' ') continue;
            // The first occupied square ends the ray; the enemy king counts only when adjacent.
            if (c == slider || c == queen || (c == enemyKing && i == 1)) return true;
            break;
        }
    }
    return false;
}
} // namespace

// Lays the placement out like the board so square numbers index it directly; a short placement or
// an absent king gives false, unlike KingAttacked, which reports a missing black king as attacked.
bool KingInCheck(std::string_view placement, bool white) {
    if (placement.size() < 64) return false;
    Squares sq{};
    sq[0] = ' ';
    std::memcpy(sq.data() + 1, placement.data(), 64);
    if (std::memchr(sq.data() + 1, white ? 'K' : 'k', 64) == nullptr) return false;
    return KingAttacked(sq.data(), white);
}

bool TChessGame::KingAttackedAfter(int FromSq, int ToSq, bool white) const {
    // Squares off the board mean no move, so the current board is tested.
    if (!IsSquare(FromSq) || !IsSquare(ToSq)) return KingAttacked(FBoard.data(), white);
    Squares copy = FBoard;
    // A pawn taken en passant leaves its square too, and may uncover the king.
    const int victim = EnPassantVictim(copy.data(), FromSq, ToSq, FEnPassant);
    // The moved piece keeps its letter on the copy; nothing else about the move is checked here.
    const char moving = copy[FromSq];
    copy[FromSq] = ' ';
    copy[ToSq] = moving;
    if (victim != None) copy[victim] = ' ';
    return KingAttacked(copy.data(), white);
}

bool TChessGame::WhiteKingAttackedAfter(int FromSq, int ToSq) const { return KingAttackedAfter(FromSq, ToSq, true); }

bool TChessGame::BlackKingAttackedAfter(int FromSq, int ToSq) const { return KingAttackedAfter(FromSq, ToSq, false); }

// Only the colour of the letter on FromSq is read; White moves up the ranks, Black down.
bool TChessGame::IsPawnMove(int FromSq, int ToSq) const {
    if (!IsSquare(FromSq) || !IsSquare(ToSq)) return false;
    const int color = PieceColor(FromSq);
    if (color < 0) return false;
    const int forward = color == 1 ? 1 : -1;
    const int startRank = color == 1 ? 2 : 7;
    const int df = Df(FromSq, ToSq);
    if (RankOf(ToSq) == RankOf(FromSq) + forward) {
        // A straight step needs an empty square; a diagonal step needs an enemy piece or a real
        // en-passant capture.
        if (df == 0) return FBoard[ToSq] == ' ';
        // The en-passant square counts only while the pawn that passed it is there to be taken.
        if (df == 1)
            return PieceColor(ToSq) == 1 - color ||
                   EnPassantVictim(FBoard.data(), FromSq, ToSq, FEnPassant) != None;
        return false;
    }
    // The middle square is the mean of the two: E2 = 53 and E4 = 37 give 45, which is E3.
    return RankOf(FromSq) == startRank && RankOf(ToSq) == startRank + 2 * forward && df == 0 &&
           FBoard[ToSq] == ' ' && FBoard[(FromSq + ToSq) / 2] == ' ';
}

// Only the shape is checked; the target's colour is left to IsLegalIgnoringRepetition.
bool TChessGame::IsKnightMove(int FromSq, int ToSq) const {
    if (!IsSquare(FromSq) || !IsSquare(ToSq)) return false;
    const int df = Df(FromSq, ToSq), dr = Dr(FromSq, ToSq);
    return (df == 1 && dr == 2) || (df == 2 && dr == 1);
}

bool TChessGame::IsLineMove(int FromSq, int ToSq, bool diagonal, bool straight) const {
    if (!IsSquare(FromSq) || !IsSquare(ToSq)) return false;
    const int mover = PieceColor(FromSq);
    const int f = FileOf(FromSq), r = RankOf(FromSq);
    static constexpr int dirs[8][3] = {{1, 1, 1}, {1, -1, 1}, {-1, 1, 1}, {-1, -1, 1},
                                       {1, 0, 0}, {-1, 0, 0}, {0, 1, 0},  {0, -1, 0}};
    for (const auto& d : dirs) {
        if ((d[2] && !diagonal) || (!d[2] && !straight)) continue;
        for (int k = 1; k <= 7; ++k) {
            const int s = SquareAt(f + d[0] * k, r + d[1] * k);
            if (s == None) break;
            // The target test comes before the blocker test, so the first occupied square can
            // still be captured; an empty square also differs from the mover's colour.
            if (s == ToSq && PieceColor(s) != mover) return true;
            if (FBoard[s] != ' ') break;
        }
    }
    return false;
}

bool TChessGame::IsBishopMove(int FromSq, int ToSq) const { return IsLineMove(FromSq, ToSq, true, false); }

bool TChessGame::IsRookMove(int FromSq, int ToSq) const { return IsLineMove(FromSq, ToSq, false, true); }

bool TChessGame::IsQueenMove(int FromSq, int ToSq) const { return IsLineMove(FromSq, ToSq, true, true); }

bool TChessGame::IsKingMove(int FromSq, int ToSq) const {
    if (!IsSquare(FromSq) || !IsSquare(ToSq)) return false;
    // FromSq equal to ToSq passes here; IsLegalIgnoringRepetition refuses it because the target
    // holds the mover's own piece.
    if (Df(FromSq, ToSq) <= 1 && Dr(FromSq, ToSq) <= 1) return true;
    return CanCastle(FromSq, ToSq);
}

bool TChessGame::CanCastle(int FromSq, int ToSq) const {
    struct Castling {
        Square from, to;
        CanStillCastle right;
        char king, rook;
        Square rookSq;
        Square empty[3];
        Square safe[3];
    };
    // empty lists the squares between king and rook, padded with None on the king side; safe lists
    // the king's start, passing and landing squares.
    static constexpr Castling rows[4] = {
        {E1, G1, WhiteKingSide, 'K', 'R', H1, {F1, G1, None}, {E1, F1, G1}},
        {E1, C1, WhiteQueenSide, 'K', 'R', A1, {B1, C1, D1}, {E1, D1, C1}},
        {E8, G8, BlackKingSide, 'k', 'r', H8, {F8, G8, None}, {E8, F8, G8}},
        {E8, C8, BlackQueenSide, 'k', 'r', A8, {B8, C8, D8}, {E8, D8, C8}},
    };
    for (const Castling& c : rows) {
        if (FromSq != c.from || ToSq != c.to) continue;
        // The right itself and the king and rook letters on their home squares must all be
        // present.
        if (!FCastlingAllowed.Has(c.right) || FBoard[c.from] != c.king || FBoard[c.rookSq] != c.rook) return false;
        for (Square s : c.empty)
            if (s != None && FBoard[s] != ' ') return false;
        const bool white = c.king == 'K';
        for (Square s : c.safe)
            if (KingAttackedAfter(c.from, s, white)) return false;
        return true;
    }
    return false;
}

bool TChessGame::IsLegalIgnoringRepetition(int FromSq, int ToSq) const {
    if (!IsSquare(FromSq) || !IsSquare(ToSq)) return false;
    const int mover = PieceColor(FromSq);
    // An empty square gives −1 and fails here, along with pieces of the side not to move.
    if (mover != (FWhiteToMove ? 1 : 0)) return false;
    if (PieceColor(ToSq) == mover) return false;
    bool pattern = false;
    // Setting bit 0x20 turns capitals into lower case so one case serves both colours; a space
    // stays a space and falls to default.
    switch (FBoard[FromSq] | 0x20) {
    case 'p': pattern = IsPawnMove(FromSq, ToSq); break;
    case 'n': pattern = IsKnightMove(FromSq, ToSq); break;
    case 'b': pattern = IsBishopMove(FromSq, ToSq); break;
    case 'r': pattern = IsRookMove(FromSq, ToSq); break;
    case 'q': pattern = IsQueenMove(FromSq, ToSq); break;
    case 'k': pattern = IsKingMove(FromSq, ToSq); break;
    default: break;
    }
    // The pattern comes first; only a move that fits it is played on a copy to test the mover's
    // king.
    return pattern && !KingAttackedAfter(FromSq, ToSq, mover == 1);
}

bool TChessGame::IsLegalMove(int FromSq, int ToSq) const {
    // Nothing moves while a repetition stands. The tests have no side effects, so the
    // history scan, the dearest of them, comes last.
    return IsLegalIgnoringRepetition(FromSq, ToSq) && !IsThreefoldRepetition();
}

bool TChessGame::HasLegalMoveIgnoringRepetition() const {
    const int side = FWhiteToMove ? 1 : 0;
    // Tries every pair of squares for the side to move and stops at the first legal move.
    for (int s1 = 1; s1 <= 64; ++s1) {
        if (PieceColor(s1) != side) continue;
        for (int s2 = 1; s2 <= 64; ++s2)
            if (IsLegalIgnoringRepetition(s1, s2)) return true;
    }
    return false;
}

// While a repetition stands no move is legal, so this is then false even if pieces could move.
bool TChessGame::HasLegalMove() const { return !IsThreefoldRepetition() && HasLegalMoveIgnoringRepetition(); }

namespace {
// What a recorded position offers that a repetition must match besides its placement:
// castling rights that can still be used some day (king and rook at home), and an
// en-passant square only where the side to move can really take onto it.
struct RepetitionKey {
    std::uint8_t castling = 0;
    int enPassant = None;
};

RepetitionKey KeyOf(const MoveInfo& r, bool whiteToMove) {
    RepetitionKey key;
    // A record never written has no placement and yields rights 0 and no en-passant square.
    if (r.Placement.size() != 64) return key;
    Squares sq{};
    sq[0] = ' ';
    std::memcpy(sq.data() + 1, r.Placement.data(), 64);
    key.castling = UsableCastling(r.Placement, r.Castling).Bits;

    const int ep = r.EnPassantSq;
    // An en-passant square counts only on the rank the side to move captures onto, and only while
    // empty: with White to move and D6, a white pawn on C5 or E5 is sought.
    if (IsSquare(ep) && RankOf(ep) == (whiteToMove ? 6 : 3) && sq[ep] == ' ') {
        const char pawn = whiteToMove ? 'P' : 'p';
        const int fromRank = whiteToMove ? 5 : 4;
        for (int df : {-1, 1}) {
            const int from = SquareAt(FileOf(ep) + df, fromRank);
            if (from == None || sq[from] != pawn) continue;
            const int victim = EnPassantVictim(sq.data(), from, ep, Square(ep));
            if (victim == None) continue;
            Squares after = sq;
            after[from] = ' ';
            after[ep] = pawn;
            after[victim] = ' ';
            // A capture that leaves the capturer's own king attacked does not count.
            if (!KingAttacked(after.data(), whiteToMove)) {
                key.enPassant = ep;
                break;
            }
        }
    }
    return key;
}
} // namespace

bool TChessGame::IsThreefoldRepetition() const {
    const bool white = FWhiteToMove;
    const MoveInfo& current = HistoryRecord(FCurrentMove, white);
    if (current.Placement.empty()) return false;
    const RepetitionKey key = KeyOf(current, white);
    // Only positions with the same side to move can be the same position; they lie two
    // half-moves apart, back to the start of this game.
    int count = 0;
    // For each earlier move number only the slot of the same side to move is read, back to the
    // game's first move.
    for (int n = FCurrentMove - 1; n >= FFirstMove; --n) {
        // A game begun with Black to move has no White position at its first move number, so that
        // slot is skipped.
        if (n == FFirstMove && !FFirstWhiteToMove && white) break;
        const MoveInfo& r = HistoryRecord(n, white);
        if (r.Placement != current.Placement) continue;
        const RepetitionKey k = KeyOf(r, white);
        // Two earlier matches plus the current position make three occurrences.
        if (k.castling == key.castling && k.enPassant == key.enPassant && ++count >= 2) return true;
    }
    return false;
}
