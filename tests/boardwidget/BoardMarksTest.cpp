// Marks on the board: each one painted on exactly the squares it belongs to and taken off
// again, through moves, a drag, a take-back, a step forward and a new game, in both
// orientations; after loading a position, in other sizes and piece sets; and the hint.

#include "BoardScene.h"

#include "ChessEngine.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

using boardscene::Scene;
using boardscene::Step;

namespace {
using SquareSet = std::set<std::string>;

// The squares on which two pictures of the same board differ; "outside" when a pixel off
// the squares differs.
SquareSet ChangedSquares(const TChessBrd& board, const QImage& before, const QImage& after) {
    // Collects square names, so any number of changed pixels on one square counts once.
    SquareSet changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y)) continue;
            // Maps the pixel back to its square through the board's own geometry, so the result
            // holds in either orientation.
            const Square s = board.SquareAtPoint(x, y);
            changed.insert(s == None ? std::string("outside") : SquareName(s));
        }
    return changed;
}

// 64 letters A8..H1 with the given pieces and every other square empty.
std::string Placement(std::initializer_list<std::pair<Square, char>> pieces) {
    // One character per square, index 0 being A8 and 63 H1; a space is an empty square.
    std::string squares(64, ' ');
    // Square values start at 1 for A8, hence the −1; the same offset shows as the +1 applied to
    // the engine's moves below.
    for (const auto& [square, letter] : pieces) squares[std::size_t(square - 1)] = letter;
    return squares;
}

// Pixels that differ farther than `margin` from every square of the set: a piece that is
// larger than its square is drawn again over its neighbours when its square is redrawn, and
// the grid, drawn last by a partial redraw, crosses the pieces everywhere.
int ChangedOutside(const TChessBrd& board, const QImage& before, const QImage& after, const SquareSet& squares,
                   int margin) {
    const int B = board.SizeOfBorder(), S = board.SizeOfSquare();
    // True on the seven inner grid lines each way, for example columns 55, 90, …, 265 with border
    // 20 and squares of 35. The outer edge at B itself and anything off the playing area are
    // excluded.
    auto onGrid = [&](int x, int y) {
        const bool inside = x >= B && y >= B && x < B + 8 * S && y < B + 8 * S;
        return inside && (((x - B) % S == 0 && x > B) || ((y - B) % S == 0 && y > B));
    };
    QRegion allowed;
    for (int s = A8; s <= H1; ++s) {
        if (!squares.count(SquareName(s))) continue;
        int x = 0, y = 0;
        board.SquareOrigin(Square(s), x, y);
        // Each allowed square grows by `margin` on all four sides to take in the overhang of its
        // piece.
        allowed += QRect(x - margin, y - margin, board.SizeOfSquare() + 2 * margin, board.SizeOfSquare() + 2 * margin);
    }
    int outside = 0;
    // Counts the pixels instead of reporting them, so a caller can demand exactly zero.
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y) && !allowed.contains(QPoint(x, y)) && !onGrid(x, y))
                ++outside;
    return outside;
}

// Converted to RGB32 so that pictures compare in one format whatever format the canvas holds.
QImage Shown(const TChessBrd& board) { return board.Canvas().Image().convertToFormat(QImage::Format_RGB32); }

// The squares that carry a mark of that kind.
SquareSet Marked(const TChessBrd& board, std::uint8_t flag) {
    // Every square is asked for its flags; a mask with several bits collects the squares that
    // carry any of them.
    SquareSet marked;
    for (int s = A8; s <= H1; ++s)
        if (board.MarksOf(Square(s)) & flag) marked.insert(SquareName(s));
    return marked;
}

// One kind of mark: its flag, the writer that switches it, and the squares it must cover after
// each step of the scene, indexed by Step.
struct MarkCase {
    const char* name;
    std::uint8_t flag;
    std::function<void(TChessBrd&, bool)> set;
    SquareSet expected[boardscene::StepCount];
};
} // namespace

// For each orientation the scene is first played with no mark, recording a plain picture per step.
// Each mark is then switched on and the scene replayed. At every step the board's mark flags and
// the pixels that differ from the plain picture must both name exactly the expected squares, with
// no change outside the squares.
TEST(BoardMarks, EachMarkOnItsSquaresAtEveryStepInBothOrientations) {
    // clang-format off
    const MarkCase cases[] = {
        {"last move", TChessBrd::LastMoveMark, [](TChessBrd& b, bool on) { b.SetMarkLastMove(on); },
         {{"e2", "e4"}, {"f7", "f5"}, {"f7", "f5"}, {"d1", "h5"}, {"f7", "f5"}, {"d1", "h5"}, {"d1", "h5"}, {}}},
        {"check", TChessBrd::CheckMark, [](TChessBrd& b, bool on) { b.SetMarkCheck(on); },
         {{}, {}, {}, {"e8"}, {}, {"e8"}, {"e8"}, {}}},
        // The queen on d1 may go along its diagonal only; the knight on g8 cannot help its
        // king out of check, so it has no target at all.
        {"targets", TChessBrd::TargetMark, [](TChessBrd& b, bool on) { b.SetShowTargets(on); },
         {{}, {}, {"e2", "f3", "g4", "h5"}, {}, {}, {}, {}, {}}},
    };
    // clang-format on
    for (bool whiteOnTop : {false, true}) {
        // Plain pictures, one per step, taken with every mark off.
        std::vector<QImage> plain;
        {
            Scene scene(whiteOnTop);
            scene.Play([&](Step) { plain.push_back(Shown(*scene.board)); });
        }
        ASSERT_EQ(plain.size(), size_t(boardscene::StepCount));
        for (const MarkCase& c : cases) {
            Scene scene(whiteOnTop);
            c.set(*scene.board, true);
            // Switching a mark on at the start changes nothing: it matches the plain last step,
            // where every case expects no marked square.
            EXPECT_EQ(Shown(*scene.board), plain.back()) << c.name << ": nothing to mark at the start";
            scene.Play([&](Step step) {
                const std::string where = std::string(c.name) + (whiteOnTop ? ", White on top" : ", White below") +
                                          ", step " + std::to_string(int(step));
                EXPECT_EQ(Marked(*scene.board, c.flag), c.expected[step]) << where;
                EXPECT_EQ(ChangedSquares(*scene.board, plain[step], Shown(*scene.board)), c.expected[step]) << where;
            });
            // Switched off, the board is exactly as it would be without the mark.
            ASSERT_TRUE(scene.board->PerformMove(D2, D4));
            c.set(*scene.board, false);
            // A reference played the same way but never marked; the two boards must agree pixel
            // for pixel.
            Scene reference(whiteOnTop);
            reference.Play([](Step) {});
            ASSERT_TRUE(reference.board->PerformMove(D2, D4));
            EXPECT_EQ(Shown(*scene.board), Shown(*reference.board)) << c.name;
        }
    }
}

// Only the marked squares, widened by the piece's overhang, and the grid may change when marks go
// on or off. This holds whether the writers draw the marks themselves or a full paint does, for
// sets both larger and smaller than their squares.
TEST(BoardMarks, SwitchingAMarkRepaintsOnlyItsSquaresInEverySetAndSize) {
    struct Case {
        StandardSet set;
        int square;
        bool whiteOnTop;
    };
    const Case cases[] = {{Size40, 35, false}, {SizeOrnel40, 35, true}, {SizeKesto36, 35, false},
                          {Size16, 40, true},  {Size80, 60, false},     {Size64, 50, true}};
    const SquareSet marked{"d1", "h5", "e8"};
    for (const Case& c : cases) {
        const std::string what = "set " + std::to_string(int(c.set)) + ", squares of " + std::to_string(c.square);
        TChessBrd board;
        SetUpGameWindowBoard(board);
        board.SetAnimateMoves(false);
        board.SetStandardSize(c.set);
        // With the border of 20 from the game-window setup, this size gives squares of exactly
        // c.square.
        board.resize(8 * c.square + 40, 8 * c.square + 40);
        board.SetWhiteOnTop(c.whiteOnTop);
        ASSERT_EQ(board.SizeOfSquare(), c.square) << what;
        // e4, f5, Qh5+ leave the last move on d1 and h5 and the black king in check on e8, the
        // three squares in `marked`.
        ASSERT_TRUE(board.PerformMove(E2, E4));
        ASSERT_TRUE(board.PerformMove(F7, F5));
        ASSERT_TRUE(board.PerformMove(D1, H5));
        board.Paint();
        const QImage plain = Shown(board);
        // Half of the amount by which the piece exceeds its square, rounded up: a piece of 40 on
        // squares of 35 overhangs (40 − 35 + 1) / 2 = 3 pixels, and a set no larger than the
        // square gives 0.
        const int overhang = std::max(0, (board.PieceSize() - c.square + 1) / 2);

        board.SetMarkLastMove(true);
        board.SetMarkCheck(true);
        // What the mark writers drew on their own, before any full paint.
        const QImage partial = Shown(board);
        board.Paint();
        const QImage full = Shown(board);
        for (const QImage& shown : {partial, full}) {
            EXPECT_EQ(ChangedOutside(board, plain, shown, marked, overhang), 0) << what;
            // Each marked square must change, so a mark that draws nothing fails as well.
            for (const std::string& square : marked)
                EXPECT_TRUE(ChangedSquares(board, plain, shown).count(square)) << what << " " << square;
        }
        board.SetMarkLastMove(false);
        board.SetMarkCheck(false);
        // Switching the marks off repaints only the same squares.
        EXPECT_EQ(ChangedOutside(board, plain, Shown(board), marked, overhang), 0) << what;
        board.Paint();
        // After a full paint the board is exactly as it was before the marks.
        EXPECT_EQ(Shown(board), plain) << what;
    }
}

// Marks belong to the game that made them: loading a FEN or a saved game clears the old ones, and
// check is worked out again from the new placement.
TEST(BoardMarks, LoadingAPositionLeavesNoMarkOfTheOldGame) {
    TChessBrd board;
    SetUpGameWindowBoard(board);
    board.SetAnimateMoves(false);
    board.SetMarkLastMove(true);
    board.SetMarkCheck(true);
    ASSERT_TRUE(board.PerformMove(E2, E4));
    ASSERT_TRUE(board.PerformMove(F7, F5));
    ASSERT_TRUE(board.PerformMove(D1, H5));
    EXPECT_EQ(Marked(board, TChessBrd::LastMoveMark | TChessBrd::CheckMark), (SquareSet{"d1", "h5", "e8"}));

    // A position from a FEN begins a game of its own: no last move, and its own check.
    ASSERT_TRUE(board.SetFen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 30"));
    // The rook on e2 attacks the white king on e1 with White to move, so e1 alone is marked.
    EXPECT_EQ(Marked(board, TChessBrd::LastMoveMark), SquareSet{});
    EXPECT_EQ(Marked(board, TChessBrd::CheckMark), SquareSet{"e1"});

    // A saved game is loaded as the window loads it: new game, placement, side to move.
    ASSERT_TRUE(board.PerformMove(E1, D1));
    board.NewGame();
    // 0xFF asks for every kind of mark at once.
    EXPECT_EQ(Marked(board, 0xFF), SquareSet{});
    // The rook on e6 and the king on f1 share no line, so no king is attacked.
    board.SetPosition(Placement({{E8, 'k'}, {E6, 'r'}, {F1, 'K'}}));
    board.SetWhiteToMove(false);
    EXPECT_EQ(Marked(board, 0xFF), SquareSet{}) << "no move led here, and no king is attacked";
    // Rook on e3 and king on e1 share the open e-file: check, although Black has been set to move.
    board.SetPosition(Placement({{E8, 'k'}, {E3, 'r'}, {E1, 'K'}}));
    EXPECT_EQ(Marked(board, 0xFF), SquareSet{"e1"}) << "an attacked king is marked whoever is to move";
    // A rook on d3 covers the d-file and the third rank, so e1 is not attacked.
    board.SetPosition(Placement({{E8, 'k'}, {D3, 'r'}, {E1, 'K'}}));
    EXPECT_EQ(Marked(board, 0xFF), SquareSet{});
}

// Ra1-a8 mates on the back rank behind the f7, g7 and h7 pawns, and depth 2 finds it. The hint
// marks only its two squares and plays nothing. It goes with the next move, raising OnHintGone
// once.
TEST(BoardMarks, TheHintIsShownUntilThePositionChanges) {
    for (bool whiteOnTop : {false, true}) {
        const std::string where = whiteOnTop ? "White on top" : "White below";
        TChessBrd board;
        SetUpGameWindowBoard(board);
        board.SetAnimateMoves(false);
        board.SetWhiteOnTop(whiteOnTop);
        ASSERT_TRUE(board.SetFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"));
        board.SetSearchDepth(2);
        std::vector<std::string> events;
        board.OnHint = [&](TChessGame*, Square from, Square to) {
            events.push_back("hint " + SquareName(from) + "-" + SquareName(to));
        };
        board.OnHintGone = [&](TChessGame*) { events.push_back("gone"); };
        const std::string fen = board.Fen();
        // Taken before the hint, so the later comparisons show only what the hint and the move
        // add.
        const QImage plain = Shown(board);

        ASSERT_TRUE(board.StartHint());
        EXPECT_TRUE(board.HintSearching());
        // The result arrives through the event loop, which QTRY_VERIFY keeps running for up to 20
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!board.HintSearching(), 20000);
        EXPECT_EQ(events, std::vector<std::string>{"hint a1-a8"}) << where;
        EXPECT_EQ(Marked(board, TChessBrd::HintMark), (SquareSet{"a1", "a8"})) << where;
        EXPECT_EQ(ChangedSquares(board, plain, Shown(board)), (SquareSet{"a1", "a8"})) << where;
        EXPECT_EQ(board.Fen(), fen) << "the hint plays nothing";

        // The marks go with the next move, whichever it is, and with them every trace.
        ASSERT_TRUE(board.PerformMove(G1, F1));
        // A move other than the hinted one still withdraws the hint.
        EXPECT_EQ(events, (std::vector<std::string>{"hint a1-a8", "gone"})) << where;
        EXPECT_EQ(Marked(board, 0xFF), SquareSet{}) << where;
        EXPECT_EQ(board.HintFrom(), None);
        // Only the king's two squares differ from the picture taken before the hint, so a1 and a8
        // are back as they were.
        EXPECT_EQ(ChangedSquares(board, plain, Shown(board)), (SquareSet{"g1", "f1"})) << where;
    }
}

// Each change of position during the search, and StopHint itself, must end the search at once and
// raise OnHintGone exactly once. The hint must never arrive later.
TEST(BoardMarks, AHintBeingSearchedIsWithdrawnByEveryChangeOfPosition) {
    const std::vector<std::pair<const char*, std::function<void(TChessBrd&)>>> changes{
        {"move", [](TChessBrd& b) { EXPECT_TRUE(b.PerformMove(E1, F1)); }},
        {"take-back", [](TChessBrd& b) { EXPECT_TRUE(b.TakeBack()); }},
        {"new game", [](TChessBrd& b) { b.NewGame(); }},
        {"position", [](TChessBrd& b) { b.SetPosition("init"); }},
        {"side to move", [](TChessBrd& b) { b.SetWhiteToMove(false); }},
        {"withdrawal", [](TChessBrd& b) { b.StopHint(); }},
    };
    for (const auto& [name, change] : changes) {
        TChessBrd board;
        SetUpGameWindowBoard(board);
        board.SetAnimateMoves(false);
        // A rich position searched eight deep: far longer than this test waits.
        ASSERT_TRUE(board.SetFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1"));
        // Black moves first, so White is to move and the take-back case has a move to undo.
        ASSERT_TRUE(board.PerformMove(A8, B8));
        board.SetSearchDepth(8);
        int hints = 0, gone = 0;
        board.OnHint = [&](TChessGame*, Square, Square) { ++hints; };
        board.OnHintGone = [&](TChessGame*) { ++gone; };
        ASSERT_TRUE(board.StartHint());
        // Long enough for the search to be under way, and far shorter than a search eight deep
        // takes.
        QTest::qWait(50);
        ASSERT_TRUE(board.HintSearching()) << name;
        change(board);
        EXPECT_FALSE(board.HintSearching()) << name;
        EXPECT_EQ(gone, 1) << name;
        // Leaves time for a late answer to arrive if the search had not really stopped.
        QTest::qWait(300);
        EXPECT_EQ(hints, 0) << name;
        EXPECT_EQ(Marked(board, TChessBrd::HintMark), SquareSet{}) << name;
    }
}

// The hint agrees with a separate TChessEngine that is loaded with the same position, castling
// rights and en-passant square and searched to the same depth.
TEST(BoardMarks, TheHintIsTheBuiltInPlayersMoveAtTheChosenDepth) {
    const char* const fens[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
        "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4",
    };
    for (const char* fen : fens)
        for (int depth : {1, 3}) {
            TChessBrd board;
            board.SetAnimateMoves(false);
            ASSERT_TRUE(board.SetFen(fen));
            board.SetSearchDepth(depth);
            ASSERT_TRUE(board.StartHint());
            QTRY_VERIFY_WITH_TIMEOUT(!board.HintSearching(), 30000);

            TChessEngine engine;
            engine.LoadPosition(board.Position(), board.WhiteToMove(), board.CastlingAllowed(), board.EnPassant());
            engine.Think(depth);
            ASSERT_GT(engine.FBestLineLength, 0);
            // The engine counts squares from 0 and the board from 1, hence the +1.
            EXPECT_EQ(board.HintFrom(), Square(engine.FBestLine[0].From + 1)) << fen << " depth " << depth;
            EXPECT_EQ(board.HintTo(), Square(engine.FBestLine[0].To + 1)) << fen << " depth " << depth;
            // The hinted move is also one the board itself accepts as legal.
            EXPECT_TRUE(board.IsLegalMove(board.HintFrom(), board.HintTo()));
        }
}

// StartHint refuses when the side to move has no move and while the computer's own search runs;
// once that search stops, a hint can start.
TEST(BoardMarks, NoHintWhileTheEngineThinksOrWithoutAMove) {
    TChessBrd board;
    board.SetAnimateMoves(false);
    // Stalemate: Black has no move.
    ASSERT_TRUE(board.SetFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"));
    EXPECT_FALSE(board.StartHint());
    EXPECT_FALSE(board.HintSearching());

    ASSERT_TRUE(board.SetFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    board.SetSearchDepth(8);
    board.SetComputerPlaysWhite(true);
    // Depth 8 on this position keeps the engine thinking through the next checks.
    ASSERT_TRUE(board.Thinking());
    EXPECT_FALSE(board.StartHint());
    EXPECT_FALSE(board.HintSearching());
    board.SetComputerPlaysWhite(false);
    EXPECT_FALSE(board.Thinking());
    EXPECT_TRUE(board.StartHint());
    // Ends the hint search started just above.
    board.StopHint();
}
