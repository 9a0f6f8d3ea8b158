// Static evaluation: the per-search tables (material, placement, king table and pawn
// shelter chosen at the root) and the pawn-structure and rook-file terms.

#include "EngineFixture.h"

using namespace engine;

namespace {
std::unique_ptr<TChessEngine> PreparedAt(const std::string& fen) {
    auto chess = EngineAt(fen);
    chess->PrepareEvalTables();
    return chess;
}
} // namespace

TEST(Evaluation, InitialPositionIsLevelAndTheDoublePushOfTheKingPawnGainsTwentyEight) {
    EXPECT_EQ(PreparedAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")->Evaluate(), 0);
    EXPECT_EQ(PreparedAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1")->Evaluate(), 0);

    auto chess = PreparedAt("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_TRUE(chess->MakeMove(ListedMoveNamed(*chess, "e2e4")));
    EXPECT_EQ(chess->Evaluate(), -28);  // from Black's side: e2 was 80, e4 is 108
}

TEST(Evaluation, TablesChooseKingTableAndShelterFromTheOpponentsPiecesAtTheRoot) {
    struct Case {
        const char* Fen;
        const char* Why;
        int Colour, Kind;
        const char* Square;
        int Expected;
    };
    const Case cases[] = {
        // Black keeps queen, rook and knight: 1700, above 1400, so White's king is in the middle game.
        {"r2qk3/8/8/8/8/8/5PPP/2n3K1 w - - 0 1", "sheltering pawn f2", White, Pawn, "f2", 120},
        {"r2qk3/8/8/8/8/8/5PPP/2n3K1 w - - 0 1", "sheltering pawn g2", White, Pawn, "g2", 120},
        {"r2qk3/8/8/8/8/8/5PPP/2n3K1 w - - 0 1", "sheltering pawn h2", White, Pawn, "h2", 120},
        {"r2qk3/8/8/8/8/8/5PPP/2n3K1 w - - 0 1", "pawn f3 ahead of the king", White, Pawn, "f3", 113},
        {"r2qk3/8/8/8/8/8/5PPP/2n3K1 w - - 0 1", "king g1 in the middle game", White, King, "g1", 10},
        {"r2qk3/8/8/8/8/8/5PPP/2n3K1 w - - 0 1", "no shelter on the other wing", White, Pawn, "b2", 100},
        // Queen and rook are 1400: the end-game table and no shelter.
        {"r2qk3/8/8/8/8/8/5PPP/6K1 w - - 0 1", "no shelter in the end game", White, Pawn, "f2", 100},
        {"r2qk3/8/8/8/8/8/5PPP/6K1 w - - 0 1", "king g1 in the end game", White, King, "g1", -5},
        // A king on the queen's wing shelters pawns there; one on the d or e file none.
        {"r2qk3/8/8/8/8/8/PPP5/1Kn5 w - - 0 1", "queen-side shelter b2", White, Pawn, "b2", 120},
        {"r2qk3/8/8/8/8/8/PPP5/3K1n2 w - - 0 1", "king on d1 shelters nothing", White, Pawn, "b2", 100},
        // Black reads White's tables mirrored.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "black knight f6 like a white one on f3", Black, Knight, "f6", 305},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "white knight f3", White, Knight, "f3", 305},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "black pawn d7 like a white one on d2", Black, Pawn, "d7", 80},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "white bishop a1", White, Bishop, "a1", 280},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "rook anywhere", Black, Rook, "d4", 500},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "queen anywhere", White, Queen, "h8", 900},
        // Black's shelter is the mirror image, chosen by Black's king and White's pieces.
        {"1k6/ppp5/8/8/8/8/8/RQ2KN2 w - - 0 1", "black shelter on b7", Black, Pawn, "b7", 120},
        {"1k6/ppp5/8/8/8/8/8/RQ2KN2 w - - 0 1", "black king b8 in the middle game", Black, King, "b8", 0},
    };
    for (const auto& c : cases) {
        auto chess = PreparedAt(c.Fen);
        EXPECT_EQ(chess->FPieceSquare[c.Colour][c.Kind][SquareIndex(c.Square)], c.Expected) << c.Why;
    }
}

TEST(Evaluation, PawnStructureAndRookFiles) {
    struct Case {
        const char* Fen;
        const char* Why;
        int Expected;
    };
    // The kings stand on e1 and e8 and use the end-game table (-5 each), so they cancel.
    const Case cases[] = {
        // e5: 112 in the table, twice that as a passed pawn, then isolated (20) on a file
        // without an opposing pawn (10).
        {"4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", "passed pawn e5", 336 - 30},
        {"4k3/8/8/4P3/8/8/8/4K3 b - - 0 1", "the same for Black to move", -(336 - 30)},
        // c2 and c3 each cost 5 doubled, 20 isolated, 10 with no black pawn on c; b7 keeps
        // them from being passed and is itself isolated on a file without a white pawn.
        {"4k3/1p6/8/8/8/2P5/2P5/4K3 w - - 0 1", "doubled isolated c pawns", (100 + 103 - 2 * 35) - (100 - 30)},
        // Rook on a file without pawns: 500 + 10 + 5.
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "rook on an open file", 515},
        // With a black pawn on its file the rook gets 10 only; the pawn on a7 is passed
        // (2 x 100), isolated (20) and alone on its file (10).
        {"4k3/p7/8/8/8/8/8/R3K3 w - - 0 1", "rook on a half-open file", 510 - (100 + 200 - 30)},
        // Pawns side by side are not isolated; the lone black pawn is, but White has a pawn
        // on its file. No pawn is passed.
        {"4k3/3p4/8/8/8/8/3PP3/4K3 w - - 0 1", "pawn duo against one pawn", (80 + 80) - (80 - 20)},
    };
    for (const auto& c : cases) EXPECT_EQ(PreparedAt(c.Fen)->Evaluate(), c.Expected) << c.Why;
}

namespace {
// Walks every legal line to the given depth and compares, at each node, the piece sets and
// totals kept by MakeMove and UnmakeMove with those counted afresh from the squares, through
// the evaluation and the attack test that read them.
void CompareRunningTotals(TChessEngine& chess, int depth, const char* fen, int& nodes) {
    const int kept = chess.Evaluate();
    std::vector<bool> attacked;
    for (int c = 0; c < 2; ++c)
        for (int sq = 0; sq < 64; ++sq) attacked.push_back(chess.IsAttacked(sq, c));
    chess.RecountPieces();
    ASSERT_EQ(kept, chess.Evaluate()) << fen << " at ply " << chess.FPly;
    for (int c = 0; c < 2; ++c)
        for (int sq = 0; sq < 64; ++sq)
            ASSERT_EQ(attacked[std::size_t(c * 64 + sq)], chess.IsAttacked(sq, c)) << fen << " at ply " << chess.FPly;
    ++nodes;
    if (depth == 0) return;
    chess.GenerateMoves();
    const int p = chess.FPly;
    for (int i = chess.FListStart[p]; i < chess.FListEnd[p]; ++i) {
        if (!chess.MakeMove(chess.FMoves[i].Move)) continue;
        CompareRunningTotals(chess, depth - 1, fen, nodes);
        chess.UnmakeMove();
        if (testing::Test::HasFatalFailure()) return;
    }
}
} // namespace

TEST(Evaluation, PieceSetsAndRunningTotalsFollowEveryKindOfMove) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1",
        "r3k2r/1P6/8/8/3pP3/8/6p1/R3K2R b KQkq e3 0 1",
    };
    for (const char* fen : fens) {
        auto chess = PreparedAt(fen);
        int nodes = 0;
        CompareRunningTotals(*chess, 2, fen, nodes);
        if (HasFatalFailure()) return;
        EXPECT_GT(nodes, 20) << fen;
    }
}
