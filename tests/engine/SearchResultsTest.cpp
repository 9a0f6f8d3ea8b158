// The search's results, fixed: for each position and depth the move, score, completed depth,
// node count and principal variation that the computer player has always found. Any change
// to move generation, ordering, evaluation or pruning shows here as a changed node count
// long before it changes a move; a faster engine must reproduce every figure exactly.

#include "EngineFixture.h"

#include <cstdint>
#include <sstream>

namespace {

// Each row holds the figures after the whole of SearchToDepth. Score is compared with FBestScore,
// CompletedDepth with FCompletedDepth and Nodes with FNodes. Line is the best line as move texts
// joined by single blanks, so a change in ordering or pruning shows first as a different Nodes.
struct SearchResult {
    const char* Name;
    const char* Fen;
    int Depth;
    const char* BestMove;
    int Score;
    int CompletedDepth;
    std::uint64_t Nodes;
    const char* Line;
};

// As the command line's search: iterative deepening to the depth, a proven mate ending it early.
void SearchToDepth(TChessEngine& chess, int depth) {
    // BeginSearch comes once, before the first iteration, so the iterations of one search build on
    // each other rather than each starting afresh.
    chess.BeginSearch();
    // The mate test runs before each iteration, so a mate proven at depth d stops the loop before
    // d+1. The "mate in one" row asks for depth 3 yet expects completed depth 1 and 52 nodes.
    // "mate in two" asks for 4 and stops after 3 with 9997, that is 10000 less the mating ply 3.
    for (int d = 1; d <= depth && !chess.MateProven(); ++d) chess.SearchIteration(d);
}

// Joins the first FBestLineLength entries of FBestLine with one blank between them and none at
// either end, giving for instance "e2e4 b8c6 b1c3". A length of 0 gives the empty string.
std::string BestLine(const TChessEngine& chess) {
    std::ostringstream line;
    for (int j = 0; j < chess.FBestLineLength; ++j) line << (j ? " " : "") << MoveText(chess.FBestLine[j]);
    return line.str();
}

// Each row gets a new engine from EngineAt, so nothing from an earlier row's search can change a
// later row's node count. SCOPED_TRACE labels every failed expectation with the row's name, depth
// and FEN.
void ExpectResults(const SearchResult* rows, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const SearchResult& r = rows[i];
        SCOPED_TRACE(std::string(r.Name) + " at depth " + std::to_string(r.Depth) + ": " + r.Fen);
        auto chess = EngineAt(r.Fen);
        // Taken before the search, so the comparison at the end proves that every move made inside
        // the search was taken back again.
        const PositionSnapshot root = Snapshot(*chess);
        SearchToDepth(*chess, r.Depth);
        // The move comes from FPV[0][0], the root entry of the principal-variation table, while
        // the line is read from FBestLine; the row pins both.
        EXPECT_EQ(MoveText(chess->FPV[0][0]), r.BestMove);
        EXPECT_EQ(chess->FBestScore, r.Score);
        EXPECT_EQ(chess->FCompletedDepth, r.CompletedDepth);
        EXPECT_EQ(chess->FNodes, r.Nodes);
        EXPECT_EQ(BestLine(*chess), r.Line);
        EXPECT_EQ(Snapshot(*chess), root) << "the search leaves the position as it found it";
    }
}

// Name, FEN, depth, best move, score, completed depth, nodes, principal variation.
const SearchResult Results[] = {
        {"opening, start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, "e2e4", 25, 5, 38336, "e2e4 b8c6 b1c3 e7e5 f1c4"},
        {"opening, open sicilian", "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq - 2 5", 5, "e7e5", -1, 5, 97660, "e7e5 d4f3 b8c6 f1c4 c8d7"},
        {"middle game, closed centre", "r1b2rk1/2q1bppp/p2p1n2/npp1p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 0 12", 5, "c1e3", -11, 5, 179467, "c1e3 a5c4 b2b3 c4e3 e1e3"},
        {"castling both ways, many captures", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, "e2a6", 8, 4, 307282, "e2a6 e6d5 e5f7 e7f7"},
        {"castling both ways, quiet", "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R w KQkq - 4 8", 5, "e3c5", 18, 5, 104356, "e3c5 d6c5 c4b5 f6g4 e1c1"},
        {"promotions and pins", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, "c4c5", -482, 5, 274481, "c4c5 a3b4 a1b1 b6c5 d2d4 g7h6 f1f2 f6e4 f2b2"},
        {"promotion by capture", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5, "d7c8q", 407, 5, 135287, "d7c8q d8c8 e1f2 e7c5 f2e1 f8g8"},
        {"tactics, knight takes queen", "r3k2r/ppp2ppp/2n5/3q4/8/2N5/PPP2PPP/R2QK2R w KQkq - 0 1", 5, "c3d5", 920, 5, 85460, "c3d5 a8c8 d1e2 e8f8 e1c1 f8g8"},
        {"tactics, mate in one", "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 3, "h5f7", 9999, 1, 52, "h5f7"},
        {"mate in two", "6k1/8/5K2/8/8/8/8/R7 w - - 0 1", 4, "a1h1", 9997, 3, 841, "a1h1 g8f8 h1h8"},
        {"mate beside a stalemate", "7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", 3, "f1f8", 9999, 1, 32, "f1f8"},
        {"en passant for White", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 5, "d2d4", 26, 5, 110294, "d2d4 b8c6 b1c3 c8e6 c1f4"},
        {"en passant for Black", "rnbqkbnr/pppp1ppp/8/8/3PpP2/8/PPP1P1PP/RNBQKBNR b KQkq f3 0 3", 5, "d7d5", 26, 5, 184539, "d7d5 c1e3 b8c6 b1c3 c8f5"},
        {"endgame, checks and escapes", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, "b4c4", -28, 6, 122951, "b4c4 h5h7 b5b6 c7b6 a5b6 h4g3 b6c6"},
        {"endgame, king and pawn", "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", 6, "e1d2", 277, 6, 4310, "e1d2 e5e4 e2e3 e4d5 d2c3 d5e4"},
        {"endgame, bridge building", "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1", 6, "c1d1", 310, 6, 80316, "c1d1 d8e7 b8c7 a2c2 c7b6 c2b2 b6c7 b2c2 c7b6 c2b2 b6c6"},
        {"endgame, queen against rook", "8/8/8/3k4/8/8/3r4/3QK3 w - - 0 1", 5, "e1d2", 895, 5, 113226, "e1d2 d5d4 d2c2 d4e5 c2c3 e5e4"},
        {"endgame, pawn races home", "8/P7/8/8/8/8/6k1/4K3 w - - 0 1", 6, "a7a8q", 910, 6, 112919, "a7a8q g2g3 a8e4 g3h2 e1f2 h2h3 f2f3"},
        {"endgame, Black promotes", "4k3/1P6/8/8/8/8/6p1/4K3 b - - 0 1", 5, "g2g1q", 890, 5, 43652, "g2g1q e1d2 g1g2 d2c3 g2b7 c3d4 e8d7"},
        {"en passant wins the race for White", "7k/8/8/3pP3/8/8/8/K7 w - d6 0 1", 6, "e5d6", 890, 6, 1378, "e5d6 h8g7 d6d7 g7f6 d7d8q f6e5 a1b2"},
        {"en passant wins the race for Black", "8/8/8/8/k2Pp3/8/8/7K b - d3 0 1", 6, "e4d3", 890, 6, 2091, "e4d3 h1g2 d3d2 g2f3 d2d1q f3e4 a4b5"},
        {"castling long for White", "r3k2r/ppp2ppp/8/8/8/8/PPP2PPP/R3K2R w KQkq - 0 1", 5, "e1c1", 20, 5, 29907, "e1c1 e8e7 h1e1 e7f6 d1d7 a8c8"},
        {"castling for Black", "r3k2r/ppp2ppp/8/8/8/8/PPP2PPP/R3K2R b KQkq - 0 1", 5, "e8c8", 20, 5, 30043, "e8c8 e1e2 h8e8 e2f3 d8d2 a1c1"},
};

// Deeper searches of the same kinds of position; a few seconds in an optimised build, too
// slow for the sanitizer builds without optimisation.
const SearchResult DeepResults[] = {
        {"opening, start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, "e2e4", 3, 6, 250570, "e2e4 b8c6 d2d4 d7d5 e4d5 d8d5"},
        {"opening, open sicilian", "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R b KQkq - 2 5", 6, "e7e5", -21, 6, 688074, "e7e5 d4f3 b8c6 c1e3 f6g4 c3d5 g4e3 d5e3"},
        {"castling both ways, quiet", "r3k2r/pppq1ppp/2npbn2/2b1p3/2B1P3/2NPBN2/PPPQ1PPP/R3K2R w KQkq - 4 8", 6, "e3c5", 71, 6, 616647, "e3c5 e6c4 c5d6 d7d6 d3c4 e8c8"},
        {"promotion by capture", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 6, "d7c8q", 388, 6, 865332, "d7c8q d8c8 e1f2 b7b5 c4d3 f8g8"},
        {"tactics, knight takes queen", "r3k2r/ppp2ppp/2n5/3q4/8/2N5/PPP2PPP/R2QK2R w KQkq - 0 1", 6, "c3d5", 964, 6, 604354, "c3d5 e8g8 d5c7 a8d8 d1e2 f7f5"},
        {"en passant for White", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 6, "d2d4", 7, 6, 721431, "d2d4 e7e6 b1c3 b8c6 c1f4 c8d7"},
        {"endgame, queen against rook", "8/8/8/3k4/8/8/3r4/3QK3 w - - 0 1", 6, "e1d2", 900, 6, 607382, "e1d2 d5d4 d2c2 d4e5 c2c3 e5e4 d1d4 e4f5"},
        {"endgame, Black promotes", "4k3/1P6/8/8/8/8/6p1/4K3 b - - 0 1", 6, "g2g1q", 890, 6, 296742, "g2g1q e1e2 g1g2 e2e3 g2b7 e3d4 e8d7 d4e5"},
};

} // namespace

// The depth-five table, run in every build, sanitizer builds included.
TEST(SearchResults, MovesScoresLinesAndNodeCountsStayAsTheyAre) {
    ExpectResults(Results, std::size(Results));
}

#ifdef NDEBUG
// Compiled only when NDEBUG is defined, so builds with assertions on never run the depth-six rows.
TEST(SearchResults, DepthSixMovesScoresLinesAndNodeCountsStayAsTheyAre) {
    ExpectResults(DeepResults, std::size(DeepResults));
}
#endif

// The board searches again and again with one engine object: the previous search's line
// stays in the principal-variation table and steers the first iteration of the next one,
// and the history table starts from nothing every time.
TEST(SearchResults, ConsecutiveSearchesOnOneEngineStayAsTheyAre) {
    // Nodes is the shared engine's count and NodesOfAFreshEngine the count a new engine reaches on
    // the same FEN and depth. At the first step they are equal, 6475 both, since nothing came
    // before; after that they differ, for example 14142 against 16569, by what the earlier
    // searches left behind.
    struct Step {
        const char* Fen;
        int Depth;
        const char* BestMove;
        int Score;
        std::uint64_t Nodes;
        std::uint64_t NodesOfAFreshEngine;
    };
    const Step steps[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, "e2e4", 2, 6475, 6475},
        {"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", 4, "d2d4", 3, 14142, 16569},
        {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 5, "b1c3", 15, 145767, 158354},
    };
    // A single engine serves all three steps; each step only reloads the position with LoadFen, so
    // state that LoadFen leaves alone reaches the next search.
    auto chess = std::make_unique<TChessEngine>();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.Fen);
        // An ASSERT rather than an EXPECT, because a failed load would leave the previous position
        // on the board and every later figure would then be meaningless.
        ASSERT_TRUE(LoadFen(*chess, s.Fen));
        chess->Think(s.Depth);
        EXPECT_EQ(MoveText(chess->FPV[0][0]), s.BestMove);
        EXPECT_EQ(chess->FBestScore, s.Score);
        EXPECT_EQ(chess->FNodes, s.Nodes);

        // The reference figure for the same position and depth, from an engine with no search
        // before it.
        auto fresh = EngineAt(s.Fen);
        fresh->Think(s.Depth);
        EXPECT_EQ(fresh->FNodes, s.NodesOfAFreshEngine);
    }
}
