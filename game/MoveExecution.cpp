// Executing a move: the board, the screen, the history and the events, in a fixed order.

#include "ChessGame.h"

#include <cctype>

namespace {
int MaterialValue(char c) {
    switch (c | 0x20) {
    case 'p':
    case 'r':
    case 'q': return 5;
    case 'b': return 3;
    case 'n': return 2;
    default: return 0;
    }
}

struct RookMove {
    Square kingFrom, kingTo;
    char king, rook;
    Square rookFrom, rookTo;
};
constexpr RookMove CastlingRooks[4] = {
    {E1, G1, 'K', 'R', H1, F1},
    {E1, C1, 'K', 'R', A1, D1},
    {E8, G8, 'k', 'r', H8, F8},
    {E8, C8, 'k', 'r', A8, D8},
};
} // namespace

bool TChessGame::PerformMove(Square FromSq, Square ToSq) {
    FGameOver = false;
    if (!IsLegalMove(FromSq, ToSq)) return false;

    const Square oldEnPassant = FEnPassant;
    MoveInfo& before = RecordAt(FCurrentMove, FWhiteToMove);
    before.Placement = Position();
    before.Castling = FCastlingAllowed;
    before.EnPassantSq = FEnPassant;
    before.FromSq = FromSq;
    before.ToSq = ToSq;

    PaintSquare(FromSq);
    if (FAnimateMoves && !(FromSq == FDragSquare && ToSq == FDropSquare)) {
        DrawBoardLines();
        AnimateMove(FromSq, ToSq, FAnimationDelay);
    }

    const char captured = FBoard[ToSq];
    FBoard[ToSq] = FBoard[FromSq];
    FBoard[FromSq] = ' ';
    PaintSquare(ToSq);
    DrawPiece(ToSq, FBoard[ToSq]);
    DrawBoardLines();

    if (!FWhiteToMove) ++FCurrentMove;
    FWhiteToMove = !FWhiteToMove;
    FLastMove = FCurrentMove;
    FLastWhiteToMove = FWhiteToMove;

    if (OnLegalMove) OnLegalMove(this, FromSq, ToSq);
    if (captured != ' ' && OnCapture) OnCapture(this, FromSq, ToSq, captured);

    const char moved = FBoard[ToSq];
    if ((moved == 'P' || moved == 'p') && (RankOf(ToSq) == 8 || RankOf(ToSq) == 1)) {
        if (OnPromotion) OnPromotion(this, FromSq, ToSq, FPromotionPiece);
        PromotePawn(ToSq);
    }

    // A pawn that steps diagonally onto the empty en-passant square takes the pawn beside its origin.
    if (ToSq == oldEnPassant && captured == ' ' && (moved == 'P' || moved == 'p') &&
        FileOf(FromSq) != FileOf(ToSq)) {
        Square victim = None;
        if (RankOf(ToSq) == 6 && moved == 'P' && FBoard[SquareAt(FileOf(ToSq), 5)] == 'p')
            victim = SquareAt(FileOf(ToSq), 5);
        else if (RankOf(ToSq) == 3 && moved == 'p' && FBoard[SquareAt(FileOf(ToSq), 4)] == 'P')
            victim = SquareAt(FileOf(ToSq), 4);
        if (victim != None) {
            if (OnCapture) OnCapture(this, FromSq, ToSq, FBoard[victim]);
            FBoard[victim] = ' ';
            PaintSquare(victim);
            DrawBoardLines();
        }
    }

    if ((moved == 'P' && RankOf(FromSq) == 2 && RankOf(ToSq) == 4) ||
        (moved == 'p' && RankOf(FromSq) == 7 && RankOf(ToSq) == 5))
        FEnPassant = Square((FromSq + ToSq) / 2);
    else
        FEnPassant = None;

    for (const RookMove& c : CastlingRooks) {
        if (FromSq != c.kingFrom || ToSq != c.kingTo || FBoard[ToSq] != c.king) continue;
        FBoard[c.rookTo] = c.rook;
        FBoard[c.rookFrom] = ' ';
        PaintSquare(c.rookFrom);
        DrawPiece(c.rookTo, c.rook);
        DrawBoardLines();
        if (OnCastle) OnCastle(this, FromSq, ToSq);
    }

    // A right goes when its king or rook leaves home, and also when a move lands on the
    // rook's home square: a rook taken there takes its right along, so that another rook
    // arriving on that corner later cannot castle.
    struct Home {
        Square square;
        std::uint8_t rights;
    };
    static constexpr Home homes[] = {
        {E1, WhiteKingSide | WhiteQueenSide}, {H1, WhiteKingSide}, {A1, WhiteQueenSide},
        {E8, BlackKingSide | BlackQueenSide}, {H8, BlackKingSide}, {A8, BlackQueenSide},
    };
    for (const Home& h : homes)
        if (FromSq == h.square || ToSq == h.square)
            FCastlingAllowed.Bits = std::uint8_t(FCastlingAllowed.Bits & ~h.rights);

    PositionChanged();

    // Check and mate are judged on the finished position, so a castling rook, a promoted
    // piece or a pawn taken en passant counts. The repetition guard is left out of the
    // mate test: the record of this new position is written only below.
    const bool givesCheck = WhiteKingAttackedAfter(ToSq, ToSq) || BlackKingAttackedAfter(ToSq, ToSq);
    const bool hasMoves = HasLegalMoveIgnoringRepetition();
    bool draw = false;
    if (givesCheck) {
        if (OnCheck) OnCheck(this, FromSq, ToSq);
        if (!hasMoves && OnMate) {
            FGameOver = true;
            OnMate(this, FromSq, ToSq);
        }
    } else if (!hasMoves) {
        if (OnStaleMate) OnStaleMate(this, FromSq, ToSq);
        draw = true;
    }

    int white = 0, black = 0;
    for (int s = 1; s <= 64; ++s) {
        const int color = PieceColor(s);
        if (color == 1) white += MaterialValue(FBoard[s]);
        else if (color == 0) black += MaterialValue(FBoard[s]);
    }
    if (white < 5 && black < 5) {
        if (OnNoMatingMaterial) OnNoMatingMaterial(this);
        draw = true;
    }

    RecordPosition(FCurrentMove, FWhiteToMove);
    FLastMove = FCurrentMove;
    FLastWhiteToMove = FWhiteToMove;

    if (IsThreefoldRepetition()) {
        if (OnThreefoldPosition) OnThreefoldPosition(this);
        draw = true;
    }
    if (draw && OnDraw) {
        FGameOver = true;
        OnDraw(this);
    }
    if (OnPaint) OnPaint(this);
    return true;
}

bool TChessGame::PlayerMove(Square FromSq, Square ToSq) {
    StopThinking();
    const bool result = PerformMove(FromSq, ToSq);
    StartThinking();
    return result;
}

void TChessGame::PromotePawn(Square Sq) {
    if (!IsSquare(Sq)) return;
    // Whatever piece letter a handler left is used (even a king or a pawn); a character
    // that is no piece letter would corrupt the board and becomes a queen.
    char piece = char(std::toupper(static_cast<unsigned char>(FPromotionPiece)));
    if (std::string_view("PNBRQK").find(piece) == std::string_view::npos) piece = 'Q';
    if (RankOf(Sq) == 8) FBoard[Sq] = piece;
    else if (RankOf(Sq) == 1) FBoard[Sq] = char(piece + 32);
    else return;
    PaintSquare(Sq);
    DrawPiece(Sq, FBoard[Sq]);
    DrawBoardLines();
}
