#pragma once
// Forsyth-Edwards notation: reading and writing a position with side to move, castling
// rights, en-passant square and move number.

#include "BoardTypes.h"

#include <string>
#include <string_view>

struct FenPosition {
    std::string Placement = std::string(64, ' ');  // piece letters A8..H1
    bool WhiteToMove = true;
    CastleSet Castling;
    Square EnPassant = None;
    int HalfMoveClock = 0;
    int MoveNumber = 1;
};

// The highest move number a FEN may carry: no game gets there, and the board's history
// grows with the number.
inline constexpr int MaxFenMoveNumber = 10000;

inline constexpr std::string_view StartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Refuses a bad FEN with a message in *error and leaves out untouched. The last two
// fields (half-move clock and move number) may be missing.
bool ParseFen(std::string_view fen, FenPosition& out, std::string* error = nullptr);
std::string FormatFen(const FenPosition& position);
// The placement field alone ("4k3/8/8/8/8/8/8/4K3") as 64 letters A8..H1: no side to move,
// so no test of check.
bool ParsePlacement(std::string_view field, std::string& placement, std::string* error = nullptr);
