/*
 * Keeps the game in a 66-byte board (marker, 64 squares, NUL) with side to move, move number,
 * castling rights, en-passant square and a history of positions by move number and side.
 * SetPosition, SetWhiteToMove, SetFen and ResetBoard stop thinking first and call PositionChanged
 * last, so the view redraws only a finished change. SetFen and ResetBoard also reset the first and
 * last recorded moves, and RecordPosition snapshots the board into a history row that RecordAt
 * grows on demand.
 */
#include "ChessGame.h"

#include "Fen.h"

#include <algorithm>
#include <cstring>

namespace {
// Marker, the 64 squares of the start position, NUL.
constexpr char StartTemplate[67] =
    "_rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return out;
}
} // namespace

TChessGame::TChessGame() { LoadStart(); }

void TChessGame::LoadStart() { std::memcpy(FBoard.data(), StartTemplate, 66); }

// strnlen never reads more than the 64 squares.
std::string TChessGame::Position() const { return std::string(FBoard.data() + 1, ::strnlen(FBoard.data() + 1, 64)); }

void TChessGame::SetPosition(std::string_view value) {
    StopThinking();
    // Letters outside PieceLetters leave their square empty, a NUL ends the copy, and text past 64
    // characters is ignored.
    FBoard.fill(' ');
    FBoard[65] = '\0';
    const std::size_t n = std::min<std::size_t>(value.size(), 64);
    for (std::size_t i = 0; i < n; ++i) {
        const char c = value[i];
        if (c == '\0') break;
        if (IsPieceLetter(c)) FBoard[i + 1] = c;
    }
    const std::string lower = AsciiLower(value);
    // Tested after the filter, which has already put the n of "init" on B8; LoadStart then
    // overwrites every square.
    if (lower == "init" || lower == "newgame") LoadStart();
    Paint();
    PositionChanged();
}

void TChessGame::SetWhiteToMove(bool value) {
    StopThinking();
    FWhiteToMove = value;
    PositionChanged();
}

void TChessGame::SetEnPassant(Square value) {
    // Values that are not squares on rank 3 or 6 are ignored without stopping the search.
    if (!IsSquare(value) || (RankOf(value) != 3 && RankOf(value) != 6)) return;
    StopThinking();
    FEnPassant = value;
}

void TChessGame::SetComputerPlaysWhite(bool value) {
    StopThinking();
    FComputerPlaysWhite = value;
    StartThinking();
}

void TChessGame::SetComputerPlaysBlack(bool value) {
    StopThinking();
    FComputerPlaysBlack = value;
    StartThinking();
}

void TChessGame::SetSearchDepth(int value) { FSearchDepth = std::clamp(value, 1, 8); }

// The minimum never exceeds the maximum: with a maximum of 1000, asking for 1200 gives 1000, so
// raise the maximum first.
void TChessGame::SetResizeMinSize(int value) { FResizeMinSize = std::min(value, FResizeMaxSize); }

void TChessGame::SetResizeMaxSize(int value) { FResizeMaxSize = std::max(value, FResizeMinSize); }

void TChessGame::ResetBoard() {
    StopThinking();
    // The records of an earlier game must never come back: a position written by hand
    // before the first move leaves the slots before it unwritten, and navigation refuses
    // unwritten slots.
    FMoveHistory.clear();
    LoadStart();
    FWhiteToMove = true;
    FCurrentMove = 1;
    FFirstMove = 1;
    FFirstWhiteToMove = true;
    FLastMove = 1;
    FLastWhiteToMove = true;
    FEnPassant = None;
    FCastlingAllowed = CastleSet::All();
    PositionChanged();
}

void TChessGame::NewGame() {
    ResetBoard();
    Paint();
}

bool TChessGame::SetFen(std::string_view fen, std::string* error) {
    FenPosition p;
    if (!ParseFen(fen, p, error)) return false;
    StopThinking();
    FBoard[0] = ' ';
    std::memcpy(FBoard.data() + 1, p.Placement.data(), 64);
    FBoard[65] = '\0';
    FWhiteToMove = p.WhiteToMove;
    FCurrentMove = p.MoveNumber;
    FCastlingAllowed = p.Castling;
    FEnPassant = p.EnPassant;
    // The game now begins here: nothing before this position can be reached or repeated.
    FFirstMove = FLastMove = p.MoveNumber;
    FFirstWhiteToMove = FLastWhiteToMove = p.WhiteToMove;
    // The starting position gets a record, so repetition and navigation have a first entry.
    RecordPosition(FCurrentMove, FWhiteToMove);
    Paint();
    PositionChanged();
    return true;
}

std::string TChessGame::Fen() const {
    FenPosition p;
    p.Placement = Position();
    p.Placement.resize(64, ' ');
    p.WhiteToMove = FWhiteToMove;
    // Rights whose king or rook has left home are left out of the FEN, while FCastlingAllowed
    // keeps them.
    p.Castling = UsableCastling(p.Placement, FCastlingAllowed);
    p.EnPassant = FEnPassant;
    p.MoveNumber = FCurrentMove;
    return FormatFen(p);
}

const MoveInfo& TChessGame::HistoryRecord(int n, bool whiteToMove) const {
    static const MoveInfo empty;
    if (n < 0 || std::size_t(n) >= FMoveHistory.size()) return empty;
    return FMoveHistory[std::size_t(n)][whiteToMove ? 0 : 1];
}

MoveInfo& TChessGame::RecordAt(int n, bool whiteToMove) {
    // Growing may reallocate the rows, so references from earlier HistoryRecord or RecordAt calls
    // must not be held across it.
    if (std::size_t(n) >= FMoveHistory.size()) FMoveHistory.resize(std::size_t(n) + 1);
    return FMoveHistory[std::size_t(n)][whiteToMove ? 0 : 1];
}

void TChessGame::RecordPosition(int n, bool whiteToMove) {
    MoveInfo& r = RecordAt(n, whiteToMove);
    r.Placement = Position();
    r.Castling = FCastlingAllowed;
    r.EnPassantSq = FEnPassant;
}
