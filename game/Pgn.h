#pragma once
// Whole games as PGN: the first game of a text read and checked move by move, and a
// recorded game written with the seven standard tags, SAN and lines of at most 79
// characters.

#include "San.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TChessGame;

struct PgnGame {
    // The tags in the order they stand; a name occurs once.
    std::vector<std::pair<std::string, std::string>> Tags;
    // The position the game begins from, "" for the usual start.
    std::string StartFen;
    std::vector<ChessMove> Moves;
    // "1-0", "0-1", "1/2-1/2" or "*".
    std::string Result = "*";

    // The value of a tag, "" when it is missing.
    std::string Tag(std::string_view name) const;
    void SetTag(std::string_view name, std::string value);
};

// A longer game is refused: the board's history grows with every half-move.
inline constexpr std::size_t MaxPgnHalfMoves = 3000;

// A FEN the board can play from: read by ParseFen, with exactly one king of each colour.
bool ParsePlayableFen(std::string_view fen, std::string* error = nullptr);

// Reads the first game of a PGN text: tags, SAN moves with their numbers, comments in {}
// and after ;, variations in () and $n glyphs (skipped), castling as O-O or 0-0, a FEN
// tag, either line end, a UTF-8 byte-order mark. Every move is played on a board of its
// own, so the game comes back legal to its end. A fault refuses the whole text, with a
// German message in *error that names the line ("Zeile 7: ...").
bool ReadPgn(std::string_view text, PgnGame& game, std::string* error = nullptr);

// The game as PGN text: its tags (the seven standard ones first, in their order, then
// SetUp and FEN when the game has a start position of its own, then the others), a blank
// line, the moves and the result. The moves must be legal from the start position.
std::string WritePgn(const PgnGame& game);

// The game on the board as recorded from its first position up to the position shown,
// with StartFen set when that first position is not the usual start. Tags are left empty.
PgnGame RecordedGame(const TChessGame& board);

// The board's FEN with the half-move clock counted over the recorded game (the board keeps
// no clock of its own; a game set up from a FEN counts from 0 there).
std::string PositionFen(const TChessGame& board);

// "1-0" or "0-1" after mate, "1/2-1/2" after stalemate, repetition or too little
// material to mate, "*" while the game goes on.
std::string ResultOf(const TChessGame& board);
