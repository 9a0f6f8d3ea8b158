#pragma once
// Standard algebraic notation: "Nbd7", "exd6", "O-O-O", "e8=N+", "Qh5#". English piece
// letters; a move names its origin only as far as another piece of its kind could reach
// the same square.

#include "BoardTypes.h"

#include <string>
#include <string_view>

class TChessGame;

// A move of the game: origin, target and, for a pawn reaching the last rank, the piece it
// becomes ('N', 'B', 'R' or 'Q'; 0 for every other move).
struct ChessMove {
    Square From = None;
    Square To = None;
    char Promotion = 0;
    friend bool operator==(const ChessMove&, const ChessMove&) = default;
};

// Whether the move is legal in the game's position, with a promotion piece exactly when a
// pawn reaches the last rank.
bool IsLegalChessMove(const TChessGame& game, const ChessMove& move);

// The move in the game's position as SAN with '+' or '#'; "" when it is not legal there.
std::string MoveToSan(const TChessGame& game, const ChessMove& move);

// The SAN without the check sign; the move must be legal.
std::string SanWithoutCheck(const TChessGame& game, const ChessMove& move);

// One SAN token read in the game's position. Castling may be written O-O or 0-0; check
// signs and the marks ! and ? may follow. False with a German reason when the token
// names no legal move, or more than one.
bool SanToMove(const TChessGame& game, std::string_view san, ChessMove& move, std::string* error = nullptr);

// Plays the move on the game with the promotion piece it names, whatever piece the
// game would otherwise promote to; the game's own promotion piece is kept. False when the
// move is not legal.
bool PlayChessMove(TChessGame& game, const ChessMove& move);

// A fresh game with the position, side to move, castling rights and en-passant square of
// another, for trying moves without touching it.
void CopyPosition(const TChessGame& from, TChessGame& to);
