// The board model: squares, the Position string, properties with their clamps, reset.

#include "GameRecorder.h"

#include <gtest/gtest.h>

namespace {
// Checks the square numbering, the 64-character Position string and how writing it filters its
// input, the clamps and side effects of the property writers, and what construction, ResetBoard
// and NewGame leave behind. RecordingGame counts engine stops and starts and records repaints, so
// each test calls Clear after its setup and compares only what the step under test caused.
// StartPlacement lists the start position from a8 to h1, rank 8 first, with 32 blanks for the four
// empty middle ranks.
const std::string StartPlacement = "rnbqkbnrpppppppp" + std::string(32, ' ') + "PPPPPPPPRNBQKBNR";

TEST(SquareArithmetic, FilesRanksAndOffBoard) {
    EXPECT_EQ(FileOf(E1), 5);
    EXPECT_EQ(RankOf(E1), 1);
    EXPECT_EQ(SquareAt(5, 3), E3);
    // Squares count row by row from a8, with files 1 to 8: E1 is (8-1)*8+5 = 61 and E3 is
    // (8-3)*8+5 = 45, so A8 is 1 and H1 is 64.
    EXPECT_EQ(E3, 45);
    EXPECT_EQ(E8, 5);
    EXPECT_EQ(E1, 61);
    for (auto [f, r] : {std::pair{0, 5}, {9, 1}, {3, 0}, {1, 9}, {-1, -1}}) EXPECT_EQ(SquareAt(f, r), None);
    // Every square from A8 to H1 must map to its file and rank and back to itself.
    for (int s = A8; s <= H1; ++s) EXPECT_EQ(SquareAt(FileOf(s), RankOf(s)), s);
    EXPECT_TRUE(IsLightSquare(A8));
    EXPECT_TRUE(IsLightSquare(H1));
    EXPECT_FALSE(IsLightSquare(A1));
    EXPECT_FALSE(IsLightSquare(H8));
    EXPECT_EQ(SquareName(E4), "e4");
    EXPECT_EQ(SquareFromName("E4"), E4);
    EXPECT_EQ(SquareFromName("i1"), None);
    EXPECT_EQ(SquareFromName("a9"), None);
}

TEST(SquareArithmetic, PieceColor) {
    TChessGame g;
    EXPECT_EQ(g.PieceColor(E1), 1);
    EXPECT_EQ(g.PieceColor(E8), 0);
    EXPECT_EQ(g.PieceColor(E4), -1);
    EXPECT_EQ(g.PieceColor(None), -1);
    // PieceColor gives 1 for White, 0 for Black and -1 for an empty square, for None and for a
    // number past H1.
    EXPECT_EQ(g.PieceColor(65), -1);
}

TEST(BoardModel, ConstructionAndResetGiveTheStartPosition) {
    RecordingGame g;
    auto expectStart = [&] {
        EXPECT_EQ(g.Position(), StartPlacement);
        EXPECT_TRUE(g.WhiteToMove());
        EXPECT_EQ(g.CurrentMove(), 1);
        EXPECT_EQ(g.EnPassant(), None);
        EXPECT_EQ(g.CastlingAllowed(), CastleSet::All());
        // Board() holds a guard at index 0 and a terminator at index 65 around the squares 1 to
        // 64.
        EXPECT_EQ(g.Board()[0], '_');
        EXPECT_EQ(g.Board()[65], '\0');
    };
    expectStart();
    ASSERT_TRUE(g.Play("e2e4 e7e5 g1f3"));
    g.Clear();
    g.ResetBoard();
    expectStart();
    EXPECT_EQ(g.LastMove(), 1);
    EXPECT_TRUE(g.Redraws.empty()) << "a reset does not repaint";
    // ResetBoard stops the engine and drops the three recorded half-moves, so LastMove falls back
    // to 1, but only NewGame asks for the full repaint.
    EXPECT_GE(g.StopCalls, 1);
    g.NewGame();
    EXPECT_EQ(g.Redraws, std::vector<std::string>{"Full"});
}

struct PositionCase {
    const char* name;
    std::string written;
    std::string expected;
};

TEST(BoardModel, WritingPositionFiltersTheString) {
    const std::string empty(64, ' ');
    // A keyword counts only as the whole string. Otherwise each character fills one square in
    // order, letters outside the piece set become blanks, and the filter stops after 64 characters
    // or at a NUL, padding the rest with blanks. So " init" gives a blank, a blank for i, a knight
    // for n, and blanks after it.
    const PositionCase cases[] = {
        {"empty string empties the board", "", empty},
        {"init keyword", "INIT", StartPlacement},
        {"Init keyword", "Init", StartPlacement},
        {"NewGame keyword", "NewGame", StartPlacement},
        {"leading blank is no keyword", " init", "  n" + std::string(61, ' ')},
        {"kings in the corners", "K" + std::string(62, ' ') + "k", "K" + std::string(62, ' ') + "k"},
        {"a 65th character is ignored", "K" + std::string(63, ' ') + "k", "K" + std::string(63, ' ')},
        {"only the first 64 of 70", std::string(64, 'Q') + "kkkkkk", std::string(64, 'Q')},
        {"unknown characters become empty", "xK?k", " K k" + std::string(60, ' ')},
        {"short string leaves the rest empty", "rnb", "rnb" + std::string(61, ' ')},
        {"NUL stops the filter", std::string("RNBQKBNRP\0PPPPPPP", 17), "RNBQKBNRP" + std::string(55, ' ')},
    };
    for (const auto& c : cases) {
        RecordingGame g;
        // e2e4 makes the side to move, en passant and move number differ from the start, so the
        // loop can show that SetPosition leaves them alone.
        ASSERT_TRUE(g.Play("e2e4"));
        g.Clear();
        g.SetPosition(c.written);
        EXPECT_EQ(g.Position(), c.expected) << c.name;
        // Only the squares change.
        EXPECT_FALSE(g.WhiteToMove()) << c.name;
        EXPECT_EQ(g.EnPassant(), E3) << c.name;
        EXPECT_EQ(g.CurrentMove(), 1) << c.name;
        EXPECT_EQ(g.Redraws, std::vector<std::string>{"Full"}) << c.name;
    }
}

TEST(BoardModel, PropertyWritersClampAndIgnore) {
    RecordingGame g;
    g.SetEnPassant(E3);
    EXPECT_EQ(g.EnPassant(), E3);
    // Only squares on rank 3 or rank 6 are stored; E4, None and the corners keep the earlier E3.
    for (Square ignored : {E4, None, A8, H1}) {
        g.SetEnPassant(ignored);
        EXPECT_EQ(g.EnPassant(), E3);
    }
    g.SetEnPassant(D6);
    EXPECT_EQ(g.EnPassant(), D6);

    // Search depth is clamped to 1..8: 0 and -3 store 1, and 20 stores 8.
    for (auto [written, stored] : {std::pair{0, 1}, {5, 5}, {8, 8}, {20, 8}, {-3, 1}}) {
        g.SetSearchDepth(written);
        EXPECT_EQ(g.SearchDepth(), stored) << written;
    }

    EXPECT_EQ(g.ResizeMinSize(), 100);
    EXPECT_EQ(g.ResizeMaxSize(), 1000);
    // The minimum cannot pass the maximum of 1000, and the maximum cannot drop below the minimum
    // of 100.
    g.SetResizeMinSize(2000);
    EXPECT_EQ(g.ResizeMinSize(), 1000);
    g.SetResizeMinSize(100);
    g.SetResizeMaxSize(50);
    EXPECT_EQ(g.ResizeMaxSize(), 100);

    g.SetCurrentMove(10);
    EXPECT_EQ(g.CurrentMove(), 1);

    // Switching the computer's side stops and restarts the engine, while writing the side to move
    // only stops it.
    const int stops = g.StopCalls, starts = g.StartCalls;
    g.SetComputerPlaysBlack(true);
    EXPECT_TRUE(g.ComputerPlaysBlack());
    EXPECT_EQ(g.StopCalls, stops + 1);
    EXPECT_EQ(g.StartCalls, starts + 1);
    g.SetWhiteToMove(false);
    EXPECT_EQ(g.StopCalls, stops + 2);
    EXPECT_EQ(g.StartCalls, starts + 1) << "writing the side to move does not restart the engine";
}

TEST(BoardModel, DefaultsAfterConstruction) {
    TChessGame g;
    EXPECT_TRUE(g.AnimateMoves());
    EXPECT_EQ(g.AnimationDelay(), 0);
    EXPECT_FALSE(g.ComputerPlaysWhite());
    EXPECT_FALSE(g.ComputerPlaysBlack());
    EXPECT_EQ(g.SearchDepth(), 1);
    EXPECT_EQ(g.ThinkingPriority(), tpNormal);
    EXPECT_FALSE(g.Thinking());
    EXPECT_EQ(g.PromotionPiece(), 'q');
    EXPECT_FALSE(g.GameOver());
    EXPECT_FALSE(g.Resizable());
}
} // namespace
