// Stepping back and forth through the recorded half-moves.

#include "Fen.h"
#include "GameRecorder.h"

#include <gtest/gtest.h>

namespace {
// Drives TakeBack, StepForward and GotoMove over the recorded half-moves. Each step must restore
// placement, side to move, move number and en passant square, repaint only what changed, and raise
// no game event. Stepping past either end returns false and changes nothing. A new move played
// after taking back discards the later records.
TEST(HistoryNavigation, NothingToStepAtTheStart) {
    RecordingGame g;
    g.NewGame();
    const std::string fen = g.Fen();
    EXPECT_FALSE(g.TakeBack());
    EXPECT_FALSE(g.StepForward());
    EXPECT_EQ(g.Fen(), fen);
}

TEST(HistoryNavigation, BackAndForthRestoresEverything) {
    RecordingGame g;
    ASSERT_TRUE(g.Play("e2e4 e7e5"));
    const std::string afterE5 = g.Fen();

    ASSERT_TRUE(g.TakeBack());
    EXPECT_FALSE(g.WhiteToMove());
    EXPECT_EQ(g.CurrentMove(), 1);
    EXPECT_EQ(g.SquareLetter(E7), 'p');
    // Taking back e7e5 brings back the en passant square E3 left by e2e4.
    EXPECT_EQ(g.EnPassant(), E3);

    ASSERT_TRUE(g.TakeBack());
    EXPECT_TRUE(g.WhiteToMove());
    EXPECT_EQ(g.CurrentMove(), 1);
    EXPECT_EQ(g.EnPassant(), None);
    EXPECT_EQ(g.Fen(), StartFen);
    EXPECT_FALSE(g.TakeBack());

    ASSERT_TRUE(g.StepForward());
    ASSERT_TRUE(g.StepForward());
    EXPECT_EQ(g.Fen(), afterE5);
    EXPECT_EQ(g.EnPassant(), E6);
    EXPECT_FALSE(g.StepForward());
    // LastMove is the move number of the newest record: after e7e5 that is move 2 with White to
    // move.
    EXPECT_EQ(g.LastMove(), 2);
}

TEST(HistoryNavigation, TakeBackRepaintsOnlyTheSquaresOfTheMove) {
    struct Case {
        const char* why;
        const char* fen;
        const char* move;
        std::vector<std::string> redraws;
    } cases[] = {
        {"castling: four squares, rights back", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1",
         {"Square e1", "Piece e1 K", "Square f1", "Square g1", "Square h1", "Piece h1 R", "Lines"}},
        {"en passant: the taken pawn comes back", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "e5d6",
         {"Square d6", "Square d5", "Piece d5 p", "Square e5", "Piece e5 P", "Lines"}},
    };
    // Take-back repaints each square the move touched, draws any piece that returns there, and
    // finishes with a single Lines.
    for (const auto& c : cases) {
        RecordingGame g;
        ASSERT_TRUE(g.SetFen(c.fen));
        const std::string fen = g.Fen();
        ASSERT_TRUE(g.Play(c.move));
        g.Clear();
        ASSERT_TRUE(g.TakeBack()) << c.why;
        EXPECT_EQ(Joined(g.Redraws), Joined(c.redraws)) << c.why;
        EXPECT_EQ(g.Fen(), fen) << c.why;
        EXPECT_TRUE(g.Events.empty()) << "navigation raises no event";
    }
}

TEST(HistoryNavigation, ANewMoveCutsTheOldLine) {
    RecordingGame g;
    ASSERT_TRUE(g.Play("e2e4 e7e5 g1f3"));
    ASSERT_TRUE(g.TakeBack());
    ASSERT_TRUE(g.TakeBack());
    ASSERT_TRUE(g.Play("d7d5"));
    // d7d5 replaces e7e5, so the g1f3 record is gone and the newest record is again move 2 with
    // White to move.
    EXPECT_FALSE(g.StepForward());
    EXPECT_EQ(g.LastMove(), 2);
    EXPECT_EQ(g.SquareLetter(D5), 'p');
    EXPECT_EQ(g.SquareLetter(E5), ' ');
}

TEST(HistoryNavigation, GotoMoveBounds) {
    RecordingGame g;
    ASSERT_TRUE(g.Play("e2e4 e7e5 g1f3 b8c6"));  // the last position: move 3, White to move
    struct Case {
        int n;
        bool white, ok;
    } cases[] = {{3, false, false}, {4, true, false}, {0, true, false}, {0, false, false},
                 {3, true, true},   {1, true, true},  {2, false, true}, {1, false, true}};
    for (const auto& c : cases) {
        const std::string before = g.Fen();
        // A target is a move number plus a side. Anything past the last record (3 Black, 4 White)
        // or move 0 fails and leaves the FEN, while any recorded pair succeeds.
        EXPECT_EQ(g.GotoMove(c.n, c.white), c.ok) << c.n << (c.white ? " White" : " Black");
        if (c.ok) {
            EXPECT_EQ(g.CurrentMove(), c.n);
            EXPECT_EQ(g.WhiteToMove(), c.white);
        } else {
            EXPECT_EQ(g.Fen(), before);
        }
    }
    ASSERT_TRUE(g.GotoMove(2, true));
    g.Clear();
    ASSERT_TRUE(g.GotoMove(2, true));
    EXPECT_EQ(Joined(g.Redraws), "Lines") << "the position already shown repaints nothing else";
}

TEST(HistoryNavigation, GamesRunPastMove256) {
    RecordingGame g;
    ASSERT_TRUE(g.SetFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 250"));
    // The rook tours the board while the black king steps back and forth: no position repeats.
    const char* tour[] = {"a1a2", "a2a3", "a3a4", "a4a5", "a5a6", "a6b6", "b6b5", "b5b4", "b4b3", "b3b2",
                          "b2c2", "c2c3", "c3c4", "c4c5", "c5c6", "c6c5", "c5d5", "d5d4", "d4d3", "d3d2"};
    const char* king[] = {"e8f8", "f8e8"};
    int half = 0;
    for (const char* m : tour) {
        ASSERT_TRUE(g.Play(m)) << m;
        ASSERT_TRUE(g.Play(king[half++ % 2])) << m;
    }
    // Twenty pairs of half-moves from move 250 end at move 270, past 256, and taking all of them
    // back must still reach the FEN's own position.
    EXPECT_EQ(g.CurrentMove(), 270);
    const std::string end = g.Fen();
    while (g.TakeBack()) {
    }
    EXPECT_EQ(g.CurrentMove(), 250);
    EXPECT_EQ(g.Fen(), "4k3/8/8/8/8/8/8/R3K3 w - - 0 250");
    while (g.StepForward()) {
    }
    EXPECT_EQ(g.Fen(), end);
}
} // namespace
