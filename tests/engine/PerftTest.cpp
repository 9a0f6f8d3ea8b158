// Leaf counts of the usual perft positions against the published tables: any fault in
// generation, legality or make/unmake shows up as a wrong count.

#include "EngineFixture.h"

#include <cstdint>

namespace {
struct PerftCase {
    const char* Name;
    const char* Fen;
    std::uint64_t Nodes[4];  // depths 1 to 4
};

const PerftCase Cases[] = {
    {"initial position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8902, 197281}},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {48, 2039, 97862, 4085603}},
    {"position 3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", {14, 191, 2812, 43238}},
    {"position 4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", {6, 264, 9467, 422333}},
    {"position 4 mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", {6, 264, 9467, 422333}},
    {"position 5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", {44, 1486, 62379, 2103487}},
    {"position 6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", {46, 2079, 89890, 3894594}},
};
} // namespace

class Perft : public testing::TestWithParam<PerftCase> {};

TEST_P(Perft, MatchesThePublishedCountsToDepthFour) {
    const PerftCase& c = GetParam();
    auto chess = EngineAt(c.Fen);
    const PositionSnapshot root = Snapshot(*chess);
    for (int depth = 1; depth <= 4; ++depth) {
        EXPECT_EQ(chess->Perft(depth), c.Nodes[depth - 1]) << c.Name << " depth " << depth;
        EXPECT_EQ(Snapshot(*chess), root) << c.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(StandardPositions, Perft, testing::ValuesIn(Cases), [](const auto& info) {
    std::string name = info.param.Name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

namespace {
// Walks every line to the depth and, at each node, counts the legal moves twice: the last
// ply's count without making the moves, and the moves that MakeMove accepts.
void CompareCounts(TChessEngine& chess, int depth, const char* fen, int& nodes) {
    TEngineMove moves[engine::MaxMovesPerPosition];
    const std::uint64_t bulk = chess.Perft(1);
    ASSERT_EQ(bulk, std::uint64_t(chess.LegalMoves(moves, engine::MaxMovesPerPosition)))
        << fen << " after " << chess.FPly << " moves";
    ++nodes;
    if (depth == 0) return;
    const int count = chess.LegalMoves(moves, engine::MaxMovesPerPosition);
    for (int i = 0; i < count; ++i) {
        ASSERT_TRUE(chess.MakeMove(moves[i]));
        CompareCounts(chess, depth - 1, fen, nodes);
        chess.UnmakeMove();
    }
}
} // namespace

// Pins along every kind of line, checks, en passant beside the king and several kings.
TEST(PerftLastPly, CountingWithoutMakingAgreesWithMakingEveryMove) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "4k3/8/8/q1pPK3/8/8/8/8 w - c6 0 1",
        "4k3/4r3/8/1b6/8/3NB3/4R3/r2QK3 w - - 0 1",
        "3k4/8/8/8/b7/8/2P5/3K3q w - - 0 1",
    };
    for (const char* fen : fens) {
        auto chess = EngineAt(fen);
        int nodes = 0;
        CompareCounts(*chess, 2, fen, nodes);
        EXPECT_GT(nodes, 1) << fen;
    }
    // Several kings a side and none at all, which the FEN reader refuses.
    auto crowded = EngineWithRows({"k k k   ", "        ", "        ", "   RR   ", "        ", "    b   ", "        ", "K   K  K"}, true);
    int nodes = 0;
    CompareCounts(*crowded, 2, "several kings", nodes);
    auto kingless = EngineWithRows({"        ", "  p     ", "        ", "   q    ", "    Q   ", "        ", "     P  ", "        "}, true);
    CompareCounts(*kingless, 2, "no kings", nodes);
}
