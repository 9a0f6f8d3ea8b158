#pragma once
// The engine's own square numbering, piece codes and move records.
//
// Squares run 0 = a8 ... 63 = h1, row by row from Black's side; engine square s is the
// board's Square s + 1. A step of -8 goes one rank towards Black (the way White's pawns move).

#include <cstdint>

namespace engine {

// Colour codes.
inline constexpr int White = 0;
inline constexpr int Black = 1;
inline constexpr int Empty = 6;

// Kind codes; an empty square has colour Empty and kind Empty.
inline constexpr int Pawn = 0;
inline constexpr int Knight = 1;
inline constexpr int Bishop = 2;
inline constexpr int Rook = 3;
inline constexpr int Queen = 4;
inline constexpr int King = 5;

// Move flags; they combine (a pawn capture that promotes is mfPawn | mfCapture | mfPromotion).
inline constexpr std::uint8_t mfCapture = 1;
inline constexpr std::uint8_t mfCastle = 2;
inline constexpr std::uint8_t mfEnPassant = 4;
inline constexpr std::uint8_t mfDoublePush = 8;
inline constexpr std::uint8_t mfPawn = 16;
inline constexpr std::uint8_t mfPromotion = 32;

// Sizes of the fixed tables: plies 0..63 and one move stack shared by all plies.
inline constexpr int MaxPly = 64;
inline constexpr int MoveStackSize = 4096;
// The longest list one position can produce: at most 16 origins per destination (one per
// ray, one per knight step) over 64 destinations, three extra promotion pieces for up to
// three pawns on each of the 8 promotion squares, and the two castlings.
inline constexpr int MaxMovesPerPosition = 64 * 16 + 8 * 3 * 3 + 2;

// Scores: a side mated at ply p scores p - Infinity.
inline constexpr int Infinity = 10000;

// The lowest and the highest square of a set that is not empty. Unlike std::countr_zero and
// std::countl_zero they carry no test for the empty set, which the compiler may turn into a
// branch that a position's open and blocked lines make hard to foresee.
inline int LowestSquare(std::uint64_t squares) { return __builtin_ctzll(squares); }
inline int HighestSquare(std::uint64_t squares) { return 63 ^ __builtin_clzll(squares); }
constexpr std::uint64_t Bit(int s) { return std::uint64_t(1) << s; }

// How many squares a set holds, without relying on a processor instruction the portable
// build may not assume (the compiler would call a library function instead).
constexpr int CountSquares(std::uint64_t squares) {
    squares -= (squares >> 1) & 0x5555555555555555ULL;
    squares = (squares & 0x3333333333333333ULL) + ((squares >> 2) & 0x3333333333333333ULL);
    squares = (squares + (squares >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return int((squares * 0x0101010101010101ULL) >> 56);
}

inline constexpr std::uint64_t FileA = 0x0101010101010101ULL;
inline constexpr std::uint64_t FileH = FileA << 7;
// Rows 0 and 7, where pawns promote.
inline constexpr std::uint64_t LastRows = 0xFF000000000000FFULL;

// Pawn moves to a set of squares: one each, four where the pawn promotes.
constexpr int PawnMoveCount(std::uint64_t targets) { return CountSquares(targets) + 3 * CountSquares(targets & LastRows); }

// The queen's directions in mailbox order (-11, -10, -9, -1, 1, 9, 10, 11): the first four
// lead towards lower square numbers, and the first, third, sixth and eighth are diagonal.
inline constexpr bool RayDescends[8] = {true, true, true, true, false, false, false, false};
inline constexpr bool RayIsDiagonal[8] = {true, false, true, false, false, true, false, true};

// The square of a set that lies nearest to the start of ray d, when all lie on that ray.
inline int NearestOnRay(std::uint64_t squares, int d) {
    return RayDescends[d] ? HighestSquare(squares) : LowestSquare(squares);
}

constexpr int FileOfSquare(int s) { return s & 7; }
constexpr int RowOfSquare(int s) { return s >> 3; }

} // namespace engine

// From, to, promotion kind (0 none, 1 knight ... 4 queen) and flags. As one 32-bit value the
// from square is the lowest byte and the flags the highest.
struct TEngineMove {
    std::uint8_t From = 0;
    std::uint8_t To = 0;
    std::uint8_t Promote = 0;
    std::uint8_t Flags = 0;

    constexpr std::uint32_t Value() const {
        return std::uint32_t(From) | std::uint32_t(To) << 8 | std::uint32_t(Promote) << 16 |
               std::uint32_t(Flags) << 24;
    }
    static constexpr TEngineMove FromValue(std::uint32_t v) {
        return TEngineMove{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    }
    friend constexpr bool operator==(TEngineMove, TEngineMove) = default;
};

// One entry of the move stack: the move and its ordering score.
struct TMoveEntry {
    TEngineMove Move;
    std::int32_t Score = 0;
};

// What taking a move back needs besides the move itself.
struct TUndoEntry {
    TEngineMove Move;
    std::int32_t Captured = engine::Empty;  // kind that stood on the destination
    std::int32_t Castle = 0;
    std::int32_t EpSquare = -1;
    std::int32_t Fifty = 0;
    // The evaluation's running totals before the move.
    std::int32_t Placement[2] = {0, 0};
};
