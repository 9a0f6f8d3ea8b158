// The search: mates, stalemates, the principal variation it leaves behind and the limits
// that keep deep lines inside the tables.

#include "EngineFixture.h"

using namespace engine;

TEST(Search, MateInOneIsFoundAtDepthOneAndScores9999) {
    struct Case {
        const char* Fen;
        const char* Mate;
    };
    const Case cases[] = {
        {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "d1d8"},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", "h5f7"},
        {"3r2k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", "d8d1"},
        {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "h1h8"},
        {"6k1/8/8/8/8/8/4pPPP/6K1 b - - 0 1", "e2e1q"},  // the rook mates too, but comes later
    };
    for (const auto& c : cases) {
        auto chess = EngineAt(c.Fen);
        chess->Think(1);
        EXPECT_EQ(MoveText(chess->FPV[0][0]), c.Mate) << c.Fen;
        EXPECT_EQ(chess->FBestScore, 9999) << c.Fen;
    }
}

TEST(Search, DeeperSearchesKeepTheMateAndScoreLaterMatesLower) {
    auto chess = EngineAt("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    chess->Think(4);
    EXPECT_EQ(MoveText(chess->FPV[0][0]), "d1d8");
    EXPECT_EQ(chess->FBestScore, 9999);

    // Mate in two: the mated side is at ply 3, and the line ends in mate.
    auto two = EngineAt("6k1/8/5K2/8/8/8/8/R7 w - - 0 1");
    two->Think(4);
    EXPECT_EQ(two->FBestScore, 10000 - 3);
    ASSERT_EQ(two->FBestLineLength, 3);
    for (int j = 0; j < 3; ++j) ASSERT_TRUE(two->PlayRootMove(two->FBestLine[j]));
    EXPECT_TRUE(two->InCheck(two->FSide));
    EXPECT_TRUE(LegalMoveTexts(*two).empty());
}

TEST(Search, StalemateAndMateWithoutMovesAtTheRoot) {
    auto stalemated = EngineAt("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    stalemated->Think(2);
    EXPECT_EQ(stalemated->FBestScore, 0);
    EXPECT_EQ(stalemated->FPV[0][0], TEngineMove{}) << "nothing is written without a legal move";

    auto mated = EngineAt("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");
    mated->Think(2);
    EXPECT_EQ(mated->FBestScore, -10000);
}

TEST(Search, AvoidsStalematingWhenItCanMate) {
    // Qf7 stalemates, Qg7 mates.
    auto chess = EngineAt("7k/8/6K1/8/8/8/8/5Q2 w - - 0 1");
    chess->Think(2);
    EXPECT_EQ(chess->FBestScore, 9999);
    EXPECT_NE(MoveText(chess->FPV[0][0]), "f1f7");
}

TEST(Search, WinsHangingMaterialAndLeavesALegalLine) {
    struct Case {
        const char* Fen;
        const char* Best;
    };
    const Case cases[] = {
        {"r3k2r/ppp2ppp/2n5/3q4/8/2N5/PPP2PPP/R2QK2R w KQkq - 0 1", "c3d5"},
        {"4k3/8/8/8/3r4/8/8/3QK3 w - - 0 1", "d1d4"},
        {"rnb1kbnr/pppp1ppp/8/4p3/4P2q/3P4/PPP2PPP/RNBQKBNR w KQkq - 1 3", ""},
    };
    for (const auto& c : cases) {
        auto chess = EngineAt(c.Fen);
        const PositionSnapshot root = Snapshot(*chess);
        chess->Think(4);
        EXPECT_EQ(Snapshot(*chess), root) << c.Fen << ": the search leaves the position as it found it";
        EXPECT_EQ(chess->FCompletedDepth, 4);
        if (*c.Best) {
            EXPECT_EQ(MoveText(chess->FPV[0][0]), c.Best) << c.Fen;
        }
        ASSERT_GT(chess->FBestLineLength, 0);
        EXPECT_EQ(chess->FBestLine[0], chess->FPV[0][0]);
        // Every move of the line is legal in turn.
        for (int j = 0; j < chess->FBestLineLength; ++j) {
            TEngineMove m;
            ASSERT_TRUE(FindLegalMove(*chess, MoveText(chess->FBestLine[j]), m)) << c.Fen << " ply " << j;
            ASSERT_TRUE(chess->PlayRootMove(m));
        }
    }
}

TEST(Search, OneIterationAnswersEveryRootMoveWithTheQuiescenceSearch) {
    // Qxd5 wins a pawn on the board but loses the queen to cxd5, which only the
    // quiescence search below the single iteration sees.
    // Qxd5 is scored after cxd5: the queen (900) lost for a pawn (100), so some 800 below
    // the best move, which keeps the queen against two pawns, less what placement and pawn
    // structure move; without the answer it would score a pawn above any quiet move.
    auto chess = EngineAt("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1");
    chess->Think(1);
    EXPECT_NE(MoveText(chess->FPV[0][0]), "d1d5");
    EXPECT_GT(chess->FBestScore, 0);

    auto onlyTheCapture = EngineAt("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1");
    ASSERT_TRUE(FindLegalMove(*onlyTheCapture, "d1d5", onlyTheCapture->FRootMoves[0]));
    onlyTheCapture->FRootMoveCount = 1;
    onlyTheCapture->Think(1);
    EXPECT_EQ(MoveText(onlyTheCapture->FPV[0][0]), "d1d5");
    EXPECT_LT(onlyTheCapture->FBestScore, 0);
    EXPECT_GE(chess->FBestScore - onlyTheCapture->FBestScore, 500);
}

TEST(Search, TheHistoryTableStartsEmptyInEverySearch) {
    const char* fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
    auto clean = EngineAt(fen);
    clean->Think(4);
    auto used = EngineAt(fen);
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) used->FHistory[i][j] = 1000 + i * 64 + j;
    used->Think(4);
    EXPECT_EQ(used->FNodes, clean->FNodes);
    EXPECT_EQ(used->FPV[0][0], clean->FPV[0][0]);
}

TEST(Search, NodesAtTheEdgeOfThePlyTablesOrTheMoveStackAreScoredStatically) {
    auto chess = EngineAt("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    chess->PrepareEvalTables();
    const int evaluation = chess->Evaluate();

    chess->FPly = MaxPly - 1;
    EXPECT_EQ(chess->QuiescenceSearch(-Infinity, Infinity), evaluation);
    EXPECT_EQ(chess->AlphaBeta(-Infinity, Infinity, 3), evaluation);
    EXPECT_EQ(chess->FPVLength[MaxPly - 1], MaxPly - 1);

    chess->FPly = 10;
    chess->FListStart[10] = MoveStackSize - 100;
    EXPECT_EQ(chess->AlphaBeta(-Infinity, Infinity, 3), evaluation);
    EXPECT_EQ(chess->QuiescenceSearch(-Infinity, Infinity), evaluation);
}
