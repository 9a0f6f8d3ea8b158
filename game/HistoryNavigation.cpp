// Moving back and forth through the recorded half-moves of the game.

#include "ChessGame.h"

#include <cstring>

bool TChessGame::GotoMove(int MoveNo, bool WhiteToMove) {
    StopThinking();
    if (MoveNo > FLastMove || (MoveNo == FLastMove && FLastWhiteToMove && !WhiteToMove)) return false;
    if (MoveNo < FFirstMove || (MoveNo == FFirstMove && !FFirstWhiteToMove && WhiteToMove)) return false;
    const MoveInfo& record = HistoryRecord(MoveNo, WhiteToMove);
    // A position inside the bounds that no move of this game recorded (the board was set
    // up by hand) holds nothing worth showing.
    if (record.Placement.size() != 64) return false;

    FCurrentMove = MoveNo;
    FWhiteToMove = WhiteToMove;
    const std::string old = Position();
    std::memcpy(FBoard.data() + 1, record.Placement.data(), 64);
    FBoard[65] = '\0';
    FEnPassant = record.EnPassantSq;
    FCastlingAllowed = record.Castling;
    RedrawChangedSquares(old);
    PositionChanged();
    return true;
}

bool TChessGame::GotoFirstMove() {
    if (GotoMove(FFirstMove, FFirstWhiteToMove)) return true;
    return FFirstWhiteToMove && GotoMove(FFirstMove, false);
}

bool TChessGame::TakeBack() {
    return FWhiteToMove ? GotoMove(FCurrentMove - 1, false) : GotoMove(FCurrentMove, true);
}

bool TChessGame::StepForward() {
    return FWhiteToMove ? GotoMove(FCurrentMove, false) : GotoMove(FCurrentMove + 1, true);
}

void TChessGame::RedrawChangedSquares(std::string_view OldPosition) {
    for (int s = 1; s <= 64; ++s) {
        const char old = std::size_t(s - 1) < OldPosition.size() ? OldPosition[std::size_t(s - 1)] : '\0';
        if (old == FBoard[s]) continue;
        PaintSquare(Square(s));
        if (FBoard[s] != ' ') DrawPiece(Square(s), FBoard[s]);
    }
    DrawBoardLines();
}
