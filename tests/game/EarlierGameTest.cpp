// A game set up by hand after a new game never steps into a position of an earlier game.

#include "ChessGame.h"
#include "Fen.h"

#include <gtest/gtest.h>

namespace {
// The first game played here, then a new game with a position written by hand.
struct SetUpAfterEarlierGame : TChessGame {
    explicit SetUpAfterEarlierGame(const char* placement, bool whiteToMove) {
        EXPECT_TRUE(PerformMove(E2, E4));
        EXPECT_TRUE(PerformMove(E7, E5));
        NewGame();
        FenPosition p;
        EXPECT_TRUE(ParseFen(std::string(placement) + " w - - 0 1", p));
        SetPosition(p.Placement);
        SetWhiteToMove(whiteToMove);
    }
};

const char* const Kings = "4k3/8/8/8/8/8/8/R3K3";

TEST(EarlierGame, TakeBackStopsAtTheHandWrittenPosition) {
    SetUpAfterEarlierGame g(Kings, false);
    const std::string setUp = g.Position();
    ASSERT_TRUE(g.PerformMove(E8, D8));
    ASSERT_TRUE(g.TakeBack());
    EXPECT_EQ(g.Position(), setUp);
    EXPECT_FALSE(g.WhiteToMove());
    // The slot before it belongs to no move of this game.
    EXPECT_FALSE(g.TakeBack());
    EXPECT_EQ(g.Position(), setUp);
    EXPECT_FALSE(g.WhiteToMove());
    EXPECT_EQ(g.CurrentMove(), 1);
}

TEST(EarlierGame, FirstMoveOfTheGameIsNotReachedThroughAnOldRecord) {
    struct Case {
        const char* why;
        bool whiteToMove;
        bool move;
        bool gotoWhiteFirst; // GotoMove(1, true) finds a position of this game
    } cases[] = {
        {"no move, White to move", true, false, false},
        {"no move, Black to move", false, false, false},
        {"White moved", true, true, true},
        {"Black moved", false, true, false},
    };
    for (const auto& c : cases) {
        SetUpAfterEarlierGame g(Kings, c.whiteToMove);
        const std::string setUp = g.Position();
        if (c.move) {
            ASSERT_TRUE(c.whiteToMove ? g.PerformMove(A1, A2) : g.PerformMove(E8, D8)) << c.why;
        }
        const std::string now = g.Position();
        EXPECT_EQ(g.GotoMove(1, true), c.gotoWhiteFirst) << c.why;
        EXPECT_EQ(g.Position(), c.gotoWhiteFirst ? setUp : now) << c.why;
    }
}
} // namespace
