#pragma once
// The board component's game: position, side to move, move number, castling rights,
// en-passant square, the recorded history, the rules and the execution of moves.
//
// It knows nothing of drawing. The widget TChessBrd derives from it and supplies the
// redraw operations (PaintSquare, DrawPiece, DrawBoardLines, AnimateMove, Paint) and,
// later, the engine hooks (StopThinking, StartThinking, Thinking); here they do nothing,
// so the game can be played, tested and fuzzed without a window.

#include "BoardTypes.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TChessGame;

// Events pass the board as Sender; a handler that is not assigned is skipped.
using TMoveEvent = std::function<void(TChessGame* Sender, Square oldSq, Square newSq)>;
using TCaptureEvent =
    std::function<void(TChessGame* Sender, Square oldSq, Square newSq, char CapturedPiece)>;
using TOneSquareEvent = std::function<void(TChessGame* Sender, Square square)>;
using TPromotionEvent = std::function<void(TChessGame* Sender, Square oldSq, Square newSq, char& NewPiece)>;
using TNotifyEvent = std::function<void(TChessGame* Sender)>;

class TChessGame {
public:
    TChessGame();
    virtual ~TChessGame() = default;
    TChessGame(const TChessGame&) = delete;
    TChessGame& operator=(const TChessGame&) = delete;

    // ---- Position and state -------------------------------------------------------
    // The 64 squares from A8, up to the first NUL.
    std::string Position() const;
    // Filters the string into the squares; "init" and "newgame" (any case) set the start
    // position. Side to move, move number, rights, en passant and history stay.
    void SetPosition(std::string_view value);

    char SquareLetter(int s) const { return IsSquare(s) ? FBoard[s] : ' '; }
    // 1 white piece, 0 black piece, -1 empty square or not a square.
    int PieceColor(int s) const { return IsSquare(s) ? PieceColorOfLetter(FBoard[s]) : -1; }
    // Indices 0..65: marker, the squares A8..H1, NUL.
    const char* Board() const { return FBoard.data(); }

    bool WhiteToMove() const { return FWhiteToMove; }
    void SetWhiteToMove(bool value);
    int CurrentMove() const { return FCurrentMove; }
    void SetCurrentMove(int) {}  // the move number changes only by moving through the game
    CastleSet CastlingAllowed() const { return FCastlingAllowed; }
    void SetCastlingAllowed(CastleSet value) { FCastlingAllowed = value; }
    Square EnPassant() const { return FEnPassant; }
    void SetEnPassant(Square value);
    int LastMove() const { return FLastMove; }
    bool GameOver() const { return FGameOver; }
    char PromotionPiece() const { return FPromotionPiece; }
    void SetPromotionPiece(char value) { FPromotionPiece = value; }

    // FEN: placement, side to move, castling rights, en-passant square, move number.
    // A bad FEN is refused whole with a message; the board is then unchanged.
    bool SetFen(std::string_view fen, std::string* error = nullptr);
    std::string Fen() const;

    // ---- Settings kept by the game ------------------------------------------------
    bool AnimateMoves() const { return FAnimateMoves; }
    void SetAnimateMoves(bool value) { FAnimateMoves = value; }
    int AnimationDelay() const { return FAnimationDelay; }
    void SetAnimationDelay(int value) { FAnimationDelay = value; }
    bool ComputerPlaysWhite() const { return FComputerPlaysWhite; }
    void SetComputerPlaysWhite(bool value);
    bool ComputerPlaysBlack() const { return FComputerPlaysBlack; }
    void SetComputerPlaysBlack(bool value);
    int SearchDepth() const { return FSearchDepth; }
    void SetSearchDepth(int value);
    TThreadPriority ThinkingPriority() const { return FThinkingPriority; }
    virtual void SetThinkingPriority(TThreadPriority value) { FThinkingPriority = value; }
    bool Resizable() const { return FResizable; }
    void SetResizable(bool value) { FResizable = value; }
    int ResizeMinSize() const { return FResizeMinSize; }
    void SetResizeMinSize(int value);
    int ResizeMaxSize() const { return FResizeMaxSize; }
    void SetResizeMaxSize(int value);

    // ---- Game operations ----------------------------------------------------------
    void ResetBoard();
    void NewGame();

    // ---- Legality ------------------------------------------------------------------
    bool IsLegalMove(int FromSq, int ToSq) const;
    bool HasLegalMove() const;
    bool IsThreefoldRepetition() const;
    bool WhiteKingAttackedAfter(int FromSq, int ToSq) const;
    bool BlackKingAttackedAfter(int FromSq, int ToSq) const;
    bool IsPawnMove(int FromSq, int ToSq) const;
    bool IsKnightMove(int FromSq, int ToSq) const;
    bool IsBishopMove(int FromSq, int ToSq) const;
    bool IsRookMove(int FromSq, int ToSq) const;
    bool IsQueenMove(int FromSq, int ToSq) const;
    bool IsKingMove(int FromSq, int ToSq) const;

    // ---- Moves and history ----------------------------------------------------------
    bool PerformMove(Square FromSq, Square ToSq);
    bool PlayerMove(Square FromSq, Square ToSq);
    void PromotePawn(Square Sq);
    bool GotoMove(int MoveNo, bool WhiteToMove);
    // To the first position the game recorded: the start, or the position it was set up
    // from (a FEN, or a saved game with Black to move, whose first record is Black's).
    bool GotoFirstMove();
    bool TakeBack();
    bool StepForward();

    // The record of the position at move number n with that side to move; an empty
    // record where nothing was ever written.
    const MoveInfo& HistoryRecord(int n, bool whiteToMove) const;

    // ---- Engine hooks (the engine thread supplies them) ------------------------------
    virtual void StopThinking() {}
    virtual void StartThinking() {}
    virtual bool Thinking() const { return false; }

    // ---- Events ----------------------------------------------------------------------
    TMoveEvent OnLegalMove;
    TCaptureEvent OnCapture;
    TPromotionEvent OnPromotion;
    TMoveEvent OnCastle;
    TMoveEvent OnCheck;
    TMoveEvent OnMate;
    TMoveEvent OnStaleMate;
    TNotifyEvent OnNoMatingMaterial;
    TNotifyEvent OnThreefoldPosition;
    TNotifyEvent OnDraw;
    TNotifyEvent OnPaint;
    TOneSquareEvent OnIllegalMove;

protected:
    // ---- Redraw seam: the view draws, the game only says what changed ---------------
    virtual void Paint() {}
    virtual void PaintSquare(Square) {}
    virtual void DrawPiece(Square, char) {}
    virtual void DrawBoardLines() {}
    virtual void AnimateMove(Square, Square, int) {}
    // The position, the side to move or the place in the history has changed, and the
    // change is complete; the view redraws what depends on the whole position.
    virtual void PositionChanged() {}

    void RedrawChangedSquares(std::string_view OldPosition);

    // The board array: index 0 a marker, 1..64 the squares, 65 NUL.
    std::array<char, 66> FBoard{};
    bool FWhiteToMove = true;
    int FCurrentMove = 1;
    CastleSet FCastlingAllowed = CastleSet::All();
    Square FEnPassant = None;

    // Rows by move number, slot 0 White to move, 1 Black to move. Grows with the game and
    // is emptied by a new game; rows past the recorded end keep what abandoned lines left.
    std::vector<std::array<MoveInfo, 2>> FMoveHistory;
    int FFirstMove = 1;
    bool FFirstWhiteToMove = true;
    int FLastMove = 1;
    bool FLastWhiteToMove = true;

    char FPromotionPiece = 'q';
    bool FGameOver = false;
    Square FDragSquare = None;
    Square FDropSquare = None;

    bool FAnimateMoves = true;
    int FAnimationDelay = 0;
    bool FComputerPlaysWhite = false;
    bool FComputerPlaysBlack = false;
    int FSearchDepth = 1;
    TThreadPriority FThinkingPriority = tpNormal;
    bool FResizable = false;
    int FResizeMinSize = 100;
    int FResizeMaxSize = 1000;

private:
    MoveInfo& RecordAt(int n, bool whiteToMove);
    void RecordPosition(int n, bool whiteToMove);
    bool IsLegalIgnoringRepetition(int FromSq, int ToSq) const;
    bool HasLegalMoveIgnoringRepetition() const;
    bool KingAttackedAfter(int FromSq, int ToSq, bool white) const;
    bool IsLineMove(int FromSq, int ToSq, bool diagonal, bool straight) const;
    bool CanCastle(int FromSq, int ToSq) const;
    void LoadStart();
};
