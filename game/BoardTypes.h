#pragma once
// Types shared by the board's model, its view, the engine and the game window:
// squares and their arithmetic, piece letters, castling rights and the history record.

#include <cstdint>
#include <string>
#include <string_view>

// Squares rank by rank from the top, files a to h: A8 = 1 ... H1 = 64. The ordinal is
// also the index in the board array and the 1-based position in the Position string.
enum Square : int {
    None = 0,
    A8, B8, C8, D8, E8, F8, G8, H8,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A1, B1, C1, D1, E1, F1, G1, H1,
};

constexpr int FileOf(int s) { return ((s - 1) % 8) + 1; }
constexpr int RankOf(int s) { return 8 - (s - 1) / 8; }

// Every step off the board lands on None.
constexpr Square SquareAt(int f, int r) {
    return (f >= 1 && f <= 8 && r >= 1 && r <= 8) ? Square((8 - r) * 8 + f) : None;
}

constexpr bool IsLightSquare(int s) { return (s - 1) % 2 == ((s - 1) / 8) % 2; }

constexpr bool IsSquare(int s) { return s >= A8 && s <= H1; }

// 1 for a white piece letter, 0 for a black one, -1 for anything else.
constexpr int PieceColorOfLetter(char c) {
    if (c >= 'B' && c <= 'R') return 1;
    if (c >= 'b' && c <= 'r') return 0;
    return -1;
}

// The thirteen characters a square may hold, in the order the position filter tries them.
inline constexpr std::string_view PieceLetters = " PNBRQKpnbrqk";

constexpr bool IsPieceLetter(char c) { return c != '\0' && PieceLetters.find(c) != std::string_view::npos; }

// "e4" for E4, "" for None.
std::string SquareName(int s);
// The square named by a file letter and a rank digit ("e4", also "E4"), None otherwise.
Square SquareFromName(std::string_view name);

enum CanStillCastle : std::uint8_t {
    WhiteKingSide = 1,
    WhiteQueenSide = 2,
    BlackKingSide = 4,
    BlackQueenSide = 8,
};

// A set of castling rights, stored as one byte with the rights as bits 1, 2, 4 and 8.
struct CastleSet {
    std::uint8_t Bits = 0;

    static constexpr CastleSet All() { return CastleSet{15}; }
    constexpr bool Has(CanStillCastle c) const { return (Bits & c) != 0; }
    constexpr void Include(CanStillCastle c) { Bits = std::uint8_t(Bits | c); }
    constexpr void Exclude(CanStillCastle c) { Bits = std::uint8_t(Bits & ~c); }
    friend constexpr bool operator==(CastleSet, CastleSet) = default;
};

// One recorded half-move: the position in which a side is to move, and the move made from it.
struct MoveInfo {
    std::string Placement;   // the 64 squares A8..H1
    CastleSet Castling;
    Square FromSq = None;    // written when a move is made from this position
    Square ToSq = None;
    Square EnPassantSq = None;
};

enum DisplayCoord : std::uint8_t { West = 1, North = 2, East = 4, South = 8 };

enum StandardSet { Size16, Size32, Size40, Size64, Size80, SizeKesto36, SizeOrnel40 };

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The rights among `rights` whose king and rook still stand on their home squares, for a
// placement of 64 letters A8..H1: the rights that can still be used some day.
CastleSet UsableCastling(std::string_view placement, CastleSet rights);

// Whether the king of one colour stands in check in a placement of 64 letters A8..H1; false
// when that colour has no king.
bool KingInCheck(std::string_view placement, bool white);
