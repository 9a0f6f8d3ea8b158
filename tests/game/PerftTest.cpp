// The board's move sets counted out to a depth and compared with the published perft
// tables: the board's from/to pairs, played with PerformMove and taken back with
// TakeBack, must reach exactly the leaf counts that independent programs agree on.

#include "ChessGame.h"

#include <gtest/gtest.h>

namespace {
bool IsPromotion(const TChessGame& g, int from, int to) {
    const char c = g.SquareLetter(from);
    return (c == 'P' && RankOf(to) == 8) || (c == 'p' && RankOf(to) == 1);
}

// A promotion is one pair on the board; the promotion handler picks each of the four pieces.
std::uint64_t Perft(TChessGame& g, int depth, char& promoteTo) {
    std::uint64_t nodes = 0;
    for (int from = A8; from <= H1; ++from) {
        if (g.PieceColor(from) != (g.WhiteToMove() ? 1 : 0)) continue;
        for (int to = A8; to <= H1; ++to) {
            if (!g.IsLegalMove(from, to)) continue;
            const std::string pieces = IsPromotion(g, from, to) ? "qrbn" : "q";
            if (depth == 1) {
                nodes += pieces.size();
                continue;
            }
            const std::string before = g.Fen();
            for (char piece : pieces) {
                promoteTo = piece;
                EXPECT_TRUE(g.PerformMove(Square(from), Square(to)));
                nodes += Perft(g, depth - 1, promoteTo);
                EXPECT_TRUE(g.TakeBack());
                EXPECT_EQ(g.Fen(), before) << "take-back after " << SquareName(from) << SquareName(to);
            }
        }
    }
    return nodes;
}

struct PerftCase {
    const char* name;
    const char* fen;
    int depth;
    std::uint64_t nodes;
};

const PerftCase Cases[] = {
    {"initial position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902},
    {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 2, 2039},
    {"position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238},
    {"position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
    {"position 4 mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 2, 264},
    {"position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 2, 1486},
#ifdef NDEBUG
    {"initial position, depth 4", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281},
    {"Kiwipete, depth 3", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"position 5, depth 3", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"position 3, depth 5", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624},
#endif
};

TEST(Perft, BoardMovesMatchTheReferenceCounts) {
    for (const auto& c : Cases) {
        TChessGame g;
        g.SetAnimateMoves(false);
        ASSERT_TRUE(g.SetFen(c.fen)) << c.name;
        char promoteTo = 'q';
        g.OnPromotion = [&promoteTo](TChessGame*, Square, Square, char& piece) { piece = promoteTo; };
        EXPECT_EQ(Perft(g, c.depth, promoteTo), c.nodes) << c.name << " to depth " << c.depth;
    }
}
} // namespace
