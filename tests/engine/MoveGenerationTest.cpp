// Move generation: the order of the list and the ordering scores decide which move the
// search picks, so they are checked entry by entry.

#include "EngineFixture.h"

#include "Fen.h"

#include <algorithm>

using namespace engine;

namespace {
// Placement, side, castling rights and en passant square are all taken from this FEN; the first
// test expects all four castling moves to be refused, since the pieces between king and rook are
// still home.
const char* const Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const Kiwipete = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
} // namespace

// With an empty history table every quiet move scores 0. The order is each pawn by file (single
// step, then double step), then the knights, then kingside castling before queenside.
TEST(MoveGeneration, InitialPositionListsPawnsKnightsThenCastling) {
    auto chess = EngineAt(Start);
    const std::vector<ListedMove> expected = {
        {"a2a3", 16, 0}, {"a2a4", 24, 0}, {"b2b3", 16, 0}, {"b2b4", 24, 0}, {"c2c3", 16, 0}, {"c2c4", 24, 0},
        {"d2d3", 16, 0}, {"d2d4", 24, 0}, {"e2e3", 16, 0}, {"e2e4", 24, 0}, {"f2f3", 16, 0}, {"f2f4", 24, 0},
        {"g2g3", 16, 0}, {"g2g4", 24, 0}, {"h2h3", 16, 0}, {"h2h4", 24, 0}, {"b1a3", 0, 0},  {"b1c3", 0, 0},
        {"g1f3", 0, 0},  {"g1h3", 0, 0},  {"e1g1", 2, 0},  {"e1c1", 2, 0},
    };
    EXPECT_EQ(GeneratedMoves(*chess), expected);
    // Ply 0's list fills entries 0 to 21. Ply 1's list must begin at 22, right where ply 0's ends,
    // so the lists share one move stack without overlap.
    EXPECT_EQ(chess->FListStart[0], 0);
    EXPECT_EQ(chess->FListEnd[0], 22);
    EXPECT_EQ(chess->FListStart[1], 22);
    // Castling is listed on the rights alone; the occupied squares refuse it when made.
    EXPECT_FALSE(chess->MakeMove(chess->FMoves[20].Move));
    // Entries 20 and 21 are the two castling moves, the last of the 22 expected entries.
    EXPECT_FALSE(chess->MakeMove(chess->FMoves[21].Move));
}

TEST(MoveGeneration, QuietMovesAreScoredByTheHistoryTable) {
    auto chess = EngineAt(Start);
    // The table is indexed from-square then to-square, so castling is scored by the king's own
    // step, e1 to g1.
    chess->FHistory[SquareIndex("g1")][SquareIndex("f3")] = 17;
    chess->FHistory[SquareIndex("e2")][SquareIndex("e4")] = 5;
    chess->FHistory[SquareIndex("e1")][SquareIndex("g1")] = 3;
    for (const auto& m : GeneratedMoves(*chess)) {
        // Only the three seeded moves may differ from 0, so a score leaking to another move also
        // fails.
        const int expected = m.Text == "g1f3" ? 17 : m.Text == "e2e4" ? 5 : m.Text == "e1g1" ? 3 : 0;
        EXPECT_EQ(m.Score, expected) << m;
    }
}

TEST(MoveGeneration, CapturesRankByVictimThenCheaperAttacker) {
    struct Case {
        const char* Fen;
        const char* Move;
        int Flags;
        int Score;
    };
    // The expected scores put the queen victim above the rook victim (1000039 against 1000030).
    // For the same pawn victim they put the queen attacker above the king attacker (999996 against
    // 999995).
    const Case cases[] = {
        {"4k3/8/8/3q4/8/2N5/8/4K3 w - - 0 1", "c3d5", 1, 1000039},  // knight takes queen
        {"4k3/8/8/8/8/8/3p4/3QK3 w - - 0 1", "d1d2", 1, 999996},    // queen takes pawn
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", 1, 999995},     // king takes pawn
        {"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", "e4d5", 17, 1000030}, // pawn takes rook
    };
    // An ASSERT inside this lambda returns only from the lambda, so one missing move does not stop
    // the later cases.
    auto expectListed = [](TChessEngine& chess, const Case& c) {
        const auto list = GeneratedMoves(chess);
        const auto it = std::find_if(list.begin(), list.end(), [&](const ListedMove& m) { return m.Text == c.Move; });
        ASSERT_NE(it, list.end()) << c.Fen << " " << c.Move;
        EXPECT_EQ(it->Flags, c.Flags) << c.Fen;
        EXPECT_EQ(it->Score, c.Score) << c.Fen;
    };
    // The engine returned by EngineAt is a temporary that lives until the end of the full
    // expression, which covers the whole call.
    for (const auto& c : cases) expectListed(*EngineAt(c.Fen), c);
    // The rook takes the king: no game reaches this and the FEN reader refuses it, so it is set up by rows.
    expectListed(*EngineWithRows({"    k   ", "", "", "", "", "", "", "r   K  R"}, false),
                 {"rook takes king", "a1e1", 1, 1000047});
}

TEST(MoveGeneration, EnPassantCaptureScoresAboveEveryOtherCaptureAndTakesThePawnAside) {
    auto chess = EngineAt("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
    const auto list = GeneratedMoves(*chess);
    ASSERT_FALSE(list.empty());
    // The en passant capture is expected as the list's last entry, with a score of 1000060. That
    // is above the 1000047 of the rook taking the king.
    EXPECT_EQ(list.back(), (ListedMove{"d4e3", 21, 1000060}));

    const PositionSnapshot before = Snapshot(*chess);
    // FListEnd[0] - 1 picks the last entry of ply 0's list, the en passant move checked just
    // above.
    ASSERT_TRUE(chess->MakeMove(chess->FMoves[chess->FListEnd[0] - 1].Move));
    EXPECT_EQ(chess->FColor[SquareIndex("e4")], Empty);
    EXPECT_EQ(chess->FColor[SquareIndex("d4")], Empty);
    EXPECT_EQ(chess->FColor[SquareIndex("e3")], Black);
    EXPECT_EQ(chess->FPiece[SquareIndex("e3")], Pawn);
    // Unmaking must put back the pawn taken beside the target square, not just the moved pawn, or
    // the snapshot differs.
    chess->UnmakeMove();
    EXPECT_EQ(Snapshot(*chess), before);
}

TEST(MoveGeneration, EnPassantFromBothSidesInSquareOrder) {
    auto white = EngineAt("4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1");
    auto list = GeneratedMoves(*white);
    ASSERT_GE(list.size(), 2u);
    // The c-file pawn comes before the e-file pawn for both colours, and both are after every
    // other entry.
    EXPECT_EQ(list[list.size() - 2].Text, "c5d6");
    EXPECT_EQ(list[list.size() - 1].Text, "e5d6");

    auto black = EngineAt("4k3/8/8/8/3pPp2/8/8/4K3 b - e3 0 1");
    list = GeneratedMoves(*black);
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[list.size() - 2].Text, "d4e3");
    EXPECT_EQ(list[list.size() - 1].Text, "f4e3");
}

TEST(MoveGeneration, PromotionsComeInFourPiecesCaptureFirst) {
    auto chess = EngineAt("r6k/1P6/8/8/8/8/8/K7 w - - 0 1");
    const std::vector<ListedMove> expected = {
        {"b7a8n", 49, 1000010}, {"b7a8b", 49, 1000020}, {"b7a8r", 49, 1000030}, {"b7a8q", 49, 1000040},
        {"b7b8n", 48, 1000010}, {"b7b8b", 48, 1000020}, {"b7b8r", 48, 1000030}, {"b7b8q", 48, 1000040},
    };
    auto pawnMoves = [](std::vector<ListedMove> list) {
        // rfind with position 0 tests for a prefix, so only moves leaving b7 are kept.
        std::erase_if(list, [](const ListedMove& m) { return m.Text.rfind("b7", 0) != 0; });
        return list;
    };
    EXPECT_EQ(pawnMoves(GeneratedMoves(*chess)), expected);
    // The capture list carries the quiet push b7b8 too, with the same flags and scores, because it
    // promotes.
    EXPECT_EQ(pawnMoves(GeneratedCaptures(*chess)), expected);

    auto black = EngineAt("7k/8/8/8/8/8/6p1/K6R b - - 0 1");
    const auto list = GeneratedCaptures(*black);
    const std::vector<std::string> texts = [&] {
        std::vector<std::string> t;
        for (const auto& m : list) t.push_back(m.Text);
        return t;
    }();
    // For Black as well, the capture onto h1 comes before the push to g1, and each promotes to
    // knight, bishop, rook, then queen.
    EXPECT_EQ(texts, (std::vector<std::string>{"g2h1n", "g2h1b", "g2h1r", "g2h1q", "g2g1n", "g2g1b", "g2g1r", "g2g1q"}));
}

TEST(MoveGeneration, CaptureListIsTheCapturesAndPromotionsOfTheFullListInTheSameOrder) {
    const char* fens[] = {
        Kiwipete,
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1",
    };
    for (const char* fen : fens) {
        auto chess = EngineAt(fen);
        auto all = GeneratedMoves(*chess);
        std::erase_if(all, [](const ListedMove& m) { return (m.Flags & (mfCapture | mfPromotion)) == 0; });
        // The comparison is entry by entry, scores included, so the capture list must keep the
        // full list's order.
        EXPECT_EQ(GeneratedCaptures(*chess), all) << fen;
    }
}

TEST(MoveGeneration, ThePinnedPieceIsListedButRefused) {
    auto chess = EngineAt("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
    const TEngineMove pinned = ListedMoveNamed(*chess, "e2c3");
    // The knight is pinned to e1 by the rook on e7. Its move is still generated, and MakeMove
    // rejects it.
    EXPECT_FALSE(chess->MakeMove(pinned));
    const auto legal = LegalMoveTexts(*chess);
    EXPECT_EQ(std::count_if(legal.begin(), legal.end(), [](const std::string& m) { return m.rfind("e2", 0) == 0; }), 0);
}

TEST(MoveGeneration, LoadingKeepsOnlyCastlingRightsWhoseKingAndRookAreHome) {
    struct Case {
        const char* Placement;  // FEN placement; all four rights are offered
        int Expected;
    };
    // Each expected value falls below 15 by one bit per lost right: 1 for h1, 2 for a1, 4 for h8
    // and 8 for a8. A king off its square clears both bits of its side, as in 15 - 3 = 12 and 15 -
    // 12 = 3.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R", 15},
        {"r3k3/8/8/8/8/8/8/R3K2R", 11},   // h8 rook taken on its corner
        {"4k2r/8/8/8/8/8/8/R3K2R", 7},    // a8 empty
        {"r3k2r/8/8/8/8/8/8/4K2R", 13},   // a1 empty
        {"r3k2r/8/8/8/8/8/8/R3K2n", 14},  // a black knight on h1
        {"r3k2r/8/8/8/8/8/8/R2K3R", 12},  // the white king left e1
        {"r2k3r/8/8/8/8/8/8/R3K2R", 3},   // the black king left e8
    };
    for (const auto& c : cases) {
        FenPosition position;
        // Only the placement is used from the parsed FEN. The side and the offered rights are
        // passed to LoadPosition directly.
        ASSERT_TRUE(ParseFen(std::string(c.Placement) + " w - - 0 1", position)) << c.Placement;
        TChessEngine chess;
        chess.LoadPosition(position.Placement, true, CastleSet::All(), None);
        EXPECT_EQ(chess.FCastle, c.Expected) << c.Placement;
    }
}

TEST(MoveGeneration, LoadingKeepsOnlyAnEnPassantSquareAPawnHasJustPassed) {
    struct Case {
        const char* Placement;
        bool WhiteToMove;
        const char* EnPassant;
        int Expected;
    };
    const Case cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3", true, "d6", SquareIndex("d6")},
        {"4k3/8/8/8/3pP3/8/8/4K3", false, "e3", SquareIndex("e3")},
        {"4k3/8/8/4P3/8/8/8/4K3", true, "d6", -1},     // no black pawn on d5
        {"4k3/8/3n4/3pP3/8/8/8/4K3", true, "d6", -1},  // d6 occupied
        {"4k3/8/8/3pP3/8/8/8/4K3", false, "d6", -1},   // the wrong side to move
        {"4k3/8/8/8/3Pp3/8/8/4K3", false, "e3", -1},   // the pawn beside e3 is Black's own
        {"4k3/8/8/8/8/8/8/3pK3", true, "d1", -1},      // not a square a pawn passes
    };
    for (const auto& c : cases) {
        FenPosition position;
        ASSERT_TRUE(ParseFen(std::string(c.Placement) + " w - - 0 1", position)) << c.Placement;
        TChessEngine chess;
        // No castling rights are offered, so only the en passant check is under test. A refused
        // square reads back as -1.
        chess.LoadPosition(position.Placement, c.WhiteToMove, {}, SquareFromName(c.EnPassant));
        EXPECT_EQ(chess.FEpSquare, c.Expected) << c.Placement << " " << c.EnPassant;
    }
}
