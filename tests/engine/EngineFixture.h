#pragma once
// Helpers shared by the engine tests: engines set up from FEN or from rows of letters,
// the current move list as text, and a snapshot of everything a move may change.

#include "ChessEngine.h"
#include "EngineNotation.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<TChessEngine> EngineAt(const std::string& fen) {
    auto chess = std::make_unique<TChessEngine>();
    std::string error;
    EXPECT_TRUE(LoadFen(*chess, fen, &error)) << fen << ": " << error;
    return chess;
}

// Eight rows of eight letters from rank 8 down; positions the FEN reader would refuse
// (no kings, pawns on their last rank) are built this way.
inline std::unique_ptr<TChessEngine> EngineWithRows(const std::array<std::string, 8>& rows, bool whiteToMove,
                                                     CastleSet castling = {}, Square enPassant = None) {
    std::string squares;
    for (const auto& row : rows) squares += (row + std::string(8, ' ')).substr(0, 8);
    auto chess = std::make_unique<TChessEngine>();
    chess->LoadPosition(squares, whiteToMove, castling, enPassant);
    return chess;
}

struct ListedMove {
    std::string Text;
    int Flags;
    int Score;
    friend bool operator==(const ListedMove&, const ListedMove&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const ListedMove& m) {
    return out << m.Text << "/" << m.Flags << "/" << m.Score;
}

// The list of the current ply in stack order.
inline std::vector<ListedMove> CurrentList(const TChessEngine& chess) {
    std::vector<ListedMove> list;
    for (int i = chess.FListStart[chess.FPly]; i < chess.FListEnd[chess.FPly]; ++i)
        list.push_back({MoveText(chess.FMoves[i].Move), chess.FMoves[i].Move.Flags, chess.FMoves[i].Score});
    return list;
}

inline std::vector<ListedMove> GeneratedMoves(TChessEngine& chess) {
    chess.GenerateMoves();
    return CurrentList(chess);
}

inline std::vector<ListedMove> GeneratedCaptures(TChessEngine& chess) {
    chess.GenerateCaptures();
    return CurrentList(chess);
}

inline std::vector<std::string> LegalMoveTexts(TChessEngine& chess) {
    std::vector<TEngineMove> moves(engine::MaxMovesPerPosition);
    moves.resize(std::size_t(chess.LegalMoves(moves.data(), int(moves.size()))));
    std::vector<std::string> texts;
    for (auto m : moves) texts.push_back(MoveText(m));
    return texts;
}

// The move of the current list that the text names, whether or not it is legal.
inline TEngineMove ListedMoveNamed(TChessEngine& chess, const std::string& text) {
    chess.GenerateMoves();
    for (int i = chess.FListStart[chess.FPly]; i < chess.FListEnd[chess.FPly]; ++i)
        if (MoveText(chess.FMoves[i].Move) == text) return chess.FMoves[i].Move;
    ADD_FAILURE() << "move " << text << " is not generated";
    return {};
}

// Everything a move changes and taking it back must restore.
struct PositionSnapshot {
    std::array<int, 64> Color{};
    std::array<int, 64> Piece{};
    int Side = 0, XSide = 0, Castle = 0, EpSquare = 0, Fifty = 0, Ply = 0;
    friend bool operator==(const PositionSnapshot&, const PositionSnapshot&) = default;
};

inline PositionSnapshot Snapshot(const TChessEngine& chess) {
    PositionSnapshot s;
    for (int i = 0; i < 64; ++i) {
        s.Color[std::size_t(i)] = chess.FColor[i];
        s.Piece[std::size_t(i)] = chess.FPiece[i];
    }
    s.Side = chess.FSide;
    s.XSide = chess.FXSide;
    s.Castle = chess.FCastle;
    s.EpSquare = chess.FEpSquare;
    s.Fifty = chess.FFifty;
    s.Ply = chess.FPly;
    return s;
}

inline int SquareIndex(const char* name) { return ('8' - name[1]) * 8 + (name[0] - 'a'); }
