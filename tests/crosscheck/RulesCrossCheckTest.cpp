// Random games played through PerformMove. At every position the from/to pairs the board
// accepts must be exactly those the engine's generator and MakeMove accept for the same
// position; at the end, taking every move back must lead through the same positions to
// the start.
//
// The number of games can be raised for a soak: BRETTWERK_SOAK_GAMES=20000 rules_crosscheck

#include "ChessEngine.h"
#include "ChessGame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <set>

namespace {
int GameCount() {
    if (const char* soak = std::getenv("BRETTWERK_SOAK_GAMES")) return std::max(1, std::atoi(soak));
#ifdef NDEBUG
    return 300;
#else
    return 100;  // sanitizer builds run slower
#endif
}

using MoveSet = std::set<std::pair<int, int>>;

MoveSet BoardMoves(const TChessGame& g) {
    MoveSet moves;
    for (int from = A8; from <= H1; ++from)
        for (int to = A8; to <= H1; ++to)
            if (g.IsLegalMove(from, to)) moves.insert({from, to});
    return moves;
}

MoveSet EngineMoves(TChessEngine& engine, const TChessGame& g) {
    engine.LoadPosition(g.Position(), g.WhiteToMove(), g.CastlingAllowed(), g.EnPassant());
    TEngineMove list[256];
    const int n = engine.LegalMoves(list, 256);
    MoveSet moves;
    for (int i = 0; i < n; ++i) moves.insert({list[i].From + 1, list[i].To + 1});  // engine square s is Square s + 1
    return moves;
}

std::string Describe(const MoveSet& moves) {
    std::string s;
    for (auto [a, b] : moves) s += SquareName(a) + SquareName(b) + " ";
    return s;
}

TEST(RulesCrossCheck, BoardAndEngineAgreeOnEveryMoveOfRandomGames) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "4k3/1P4P1/8/3pP3/8/8/1p4p1/R3K2R w KQ d6 0 30",
    };
    auto engine = std::make_unique<TChessEngine>();
    std::mt19937 random(20261215);
    const int games = GameCount();
    int positions = 0;
    for (int game = 0; game < games; ++game) {
        const char* start = starts[game % std::size(starts)];
        TChessGame g;
        g.SetAnimateMoves(false);
        ASSERT_TRUE(g.SetFen(start));
        g.OnPromotion = [&random](TChessGame*, Square, Square, char& piece) { piece = "qrbn"[random() % 4]; };
        std::vector<std::string> fens{g.Fen()};
        for (int ply = 0; ply < 400 && !g.IsThreefoldRepetition(); ++ply) {
            const MoveSet board = BoardMoves(g);
            const MoveSet engineMoves = EngineMoves(*engine, g);
            ++positions;
            ASSERT_EQ(board, engineMoves) << "game " << game << " at " << g.Fen() << "\nboard:  " << Describe(board)
                                          << "\nengine: " << Describe(engineMoves);
            if (board.empty()) break;
            auto pick = board.begin();
            std::advance(pick, random() % board.size());
            ASSERT_TRUE(g.PerformMove(Square(pick->first), Square(pick->second)));
            fens.push_back(g.Fen());
        }
        // Back through the same positions to the start.
        for (std::size_t i = fens.size() - 1; i > 0; --i) {
            ASSERT_TRUE(g.TakeBack()) << "game " << game << " at half-move " << i;
            ASSERT_EQ(g.Fen(), fens[i - 1]) << "game " << game;
        }
        EXPECT_FALSE(g.TakeBack());
    }
    RecordProperty("positions", positions);
}

// Positions set up by hand rather than reached by play: two kings and a few pieces anywhere,
// pawns on any rank (their own first and last ones too), any castling rights and any
// en-passant square the board's writer accepts, often one just behind an enemy pawn. Only
// positions whose side not to move stands in check are left out: no game reaches them
// and the FEN reader refuses them.
TEST(RulesCrossCheck, BoardAndEngineAgreeOnHandSetPositions) {
    auto engine = std::make_unique<TChessEngine>();
    std::mt19937 random(4711);
    const int wanted = GameCount() * 20;
    constexpr std::string_view pieces = "PPPPNBRQpppppnbrq";
    int positions = 0;
    while (positions < wanted) {
        std::string placement(64, ' ');
        auto emptySquare = [&] {
            for (;;) {
                const std::size_t s = random() % 64;
                if (placement[s] == ' ') return s;
            }
        };
        placement[emptySquare()] = 'K';
        placement[emptySquare()] = 'k';
        for (int n = int(random() % 12); n > 0; --n)
            placement[emptySquare()] = pieces[random() % pieces.size()];
        const bool white = random() % 2 == 0;
        if (KingInCheck(placement, !white)) continue;

        TChessGame g;
        g.SetPosition(placement);
        g.SetWhiteToMove(white);
        g.SetCastlingAllowed(CastleSet{std::uint8_t(random() % 16)});
        std::vector<Square> behindPawns;
        for (int f = 1; f <= 8; ++f) {
            if (g.SquareLetter(SquareAt(f, 5)) == 'p') behindPawns.push_back(SquareAt(f, 6));
            if (g.SquareLetter(SquareAt(f, 4)) == 'P') behindPawns.push_back(SquareAt(f, 3));
        }
        if (!behindPawns.empty() && random() % 2 == 0)
            g.SetEnPassant(behindPawns[random() % behindPawns.size()]);
        else
            g.SetEnPassant(SquareAt(int(random() % 8) + 1, random() % 2 == 0 ? 3 : 6));

        const MoveSet board = BoardMoves(g);
        const MoveSet engineMoves = EngineMoves(*engine, g);
        ++positions;
        ASSERT_EQ(board, engineMoves)
            << "at " << g.Fen() << " en passant " << SquareName(g.EnPassant()) << " castling "
            << int(g.CastlingAllowed().Bits) << "\nboard:  " << Describe(board)
            << "\nengine: " << Describe(engineMoves);
    }
}
} // namespace
