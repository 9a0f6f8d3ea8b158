// The slide of a moved piece, as the drag image reports every point it was moved to:
// knights travel an L, everything else a line, one pixel per step.

#include "ChessBrd.h"
#include "GameWindowBoard.h"
#include "TickCount.h"

#include "NoMinimumStep.h"
#include "TestImages.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Path = std::vector<QPoint>;

namespace {
// The game window's board placed at `at` in a parent window, with a synthetic piece set
// so the sliding image has pixels; every position of the drag image is recorded.
struct Window {
    QWidget parent;
    TChessBrd* board;
    Path moves;

    explicit Window(QPoint at = {0, 0}) : board(new TChessBrd(&parent)) {
        parent.resize(640, 480);
        SetUpGameWindowBoard(*board);
        board->move(at);
        board->SetCustomPieceSet(testimages::MakePieceSet(40, 8));
        board->ImageList().DragImage().OnMove = [this](QPoint p) { moves.push_back(p); };
    }
};

Path Horizontal(int fromX, int toX, int y) {
    Path p;
    for (int x = fromX;; x += fromX <= toX ? 1 : -1) {
        p.push_back({x, y});
        if (x == toX) break;
    }
    return p;
}

Path Vertical(int fromY, int toY, int x) {
    Path p;
    for (int y = fromY;; y += fromY <= toY ? 1 : -1) {
        p.push_back({x, y});
        if (y == toY) break;
    }
    return p;
}

Path Join(Path a, const Path& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Path Diagonal(int fromX, int fromY, int steps, int sx, int sy) {
    Path p;
    for (int i = 0; i <= steps; ++i) p.push_back({fromX + sx * i, fromY + sy * i});
    return p;
}
} // namespace

TEST(MoveAnimation, SlidePathsOfExecutedMoves) {
    NoMinimumStep fast;
    struct Case {
        const char* what;
        const char* fen;
        Square from, to;
        bool whiteOnTop;
        QPoint at;
        Path path;
    };
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const Case cases[] = {
        {"knight b1-c3: across, then up",
         start,
         B1,
         C3,
         false,
         {0, 0},
         Join(Horizontal(55, 90, 265), Vertical(265, 195, 90))},
        {"knight b1-c3 with White on top",
         start,
         B1,
         C3,
         true,
         {0, 0},
         Join(Horizontal(230, 195, 20), Vertical(20, 90, 195))},
        {"knight g8-f6 on a board inside the window",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
         G8,
         F6,
         false,
         {10, 30},
         Join(Horizontal(240, 205, 50), Vertical(50, 120, 205))},
        {"queen a1-h8",
         "1k6/8/8/8/8/8/8/Q3K3 w - - 0 1",
         A1,
         H8,
         false,
         {0, 0},
         Diagonal(20, 265, 245, 1, -1)},
        {"rook a1-a8: x stays",
         "1k6/8/8/8/8/8/8/R3K3 w - - 0 1",
         A1,
         A8,
         false,
         {0, 0},
         Vertical(265, 20, 20)},
        {"bishop f1-b5",
         "4k3/8/8/8/8/8/8/4KB2 w - - 0 1",
         F1,
         B5,
         false,
         {0, 0},
         Diagonal(195, 265, 140, -1, -1)},
    };
    for (const auto& c : cases) {
        Window w(c.at);
        w.board->SetWhiteOnTop(c.whiteOnTop);
        ASSERT_TRUE(w.board->SetFen(c.fen)) << c.what;
        ASSERT_TRUE(w.board->PerformMove(c.from, c.to)) << c.what;
        EXPECT_EQ(w.moves, c.path) << c.what;
        EXPECT_FALSE(w.board->ImageList().Dragging()) << c.what;
        EXPECT_EQ(w.board->ImageList().DragImage().Window(), nullptr) << "the image is gone after " << c.what;
    }
    EXPECT_EQ(Join(Horizontal(55, 90, 265), Vertical(265, 195, 90)).size(), 36u + 71u);
    EXPECT_EQ(Diagonal(20, 265, 245, 1, -1).size(), 246u);
}

TEST(MoveAnimation, NoSlideWhenAnimationIsOff) {
    Window w;
    w.board->SetAnimateMoves(false);
    ASSERT_TRUE(w.board->SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    ASSERT_TRUE(w.board->PerformMove(G1, F3));
    EXPECT_TRUE(w.moves.empty());
    int x = 0, y = 0;
    w.board->SquareOrigin(F3, x, y);
    EXPECT_EQ(w.board->Canvas().Pixel(x + 17, y + 17) | 0xFF000000, testimages::PieceColour(1).rgb() | 0xFF000000)
        << "the knight is drawn on its target at once";
}

// The minor coordinate follows in floating point and is truncated toward zero.
TEST(MoveAnimation, SlideLineSteps) {
    NoMinimumStep fast;
    struct Case {
        int fromX, fromY, toX, toY;
        Path path;
    };
    const Case cases[] = {
        {0, 0, 8, -2, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, -1}, {5, -1}, {6, -1}, {7, -1}, {8, -2}}},
        {5, 0, 3, 4, {{5, 0}, {4, 1}, {4, 2}, {3, 3}, {3, 4}}},
        {0, 0, -2, 8, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {-1, 4}, {-1, 5}, {-1, 6}, {-1, 7}, {-2, 8}}},
        {3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}, {0, 0}}},
        {7, 7, 7, 7, {}},
    };
    for (const auto& c : cases) {
        Window w;
        w.board->ImageList().DragLock(&w.parent, 0, 0);
        w.board->SlideLine(c.fromX, c.fromY, c.toX, c.toY, 0);
        w.board->ImageList().DragUnlock();
        EXPECT_EQ(w.moves, c.path) << c.fromX << "," << c.fromY << " to " << c.toX << "," << c.toY;
    }
    Window w;
    w.board->ImageList().DragLock(&w.parent, 0, 0);
    w.board->SlideHorizontal(4, 4, 9, 0);
    w.board->SlideVertical(9, 9, 4, 0);
    EXPECT_EQ(w.moves, (Path{{4, 9}, {4, 9}})) << "a leg of no length is one step";
}

TEST(MoveAnimation, NothingSlidesWhileADragImageIsActive) {
    Window w;
    ASSERT_TRUE(w.board->SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    auto& list = w.board->ImageList();
    list.SetDragImage(w.board->PieceImageIndex('P'), 0, 0);
    list.BeginDrag(&w.parent, 5, 5);
    ASSERT_TRUE(list.Dragging());
    w.board->AnimateMove(B1, C3, 0);
    EXPECT_TRUE(w.moves.empty());
    EXPECT_FALSE(list.Dragging()) << "the drag image is released all the same";
}

// Each step lasts longer than the delay; the wait handles no events in between.
TEST(MoveAnimation, DelayIsAMinimumPerStepWithoutEvents) {
    Window w;
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    w.board->ImageList().DragLock(&w.parent, 0, 0);
    const auto start = TickCount();
    w.board->SlideHorizontal(0, 4, 0, 3);
    const auto elapsed = TickCount() - start;
    EXPECT_GE(elapsed, 5 * 4) << "five steps of more than 3 ms each";
    EXPECT_FALSE(timerFired);
    QCoreApplication::processEvents();
    EXPECT_TRUE(timerFired);
}

// Without a delay each step still lasts the minimum step time, so that a slide can be
// seen; the wait handles no events either.
TEST(MoveAnimation, StepsLastTheMinimumWithoutDelay) {
    ASSERT_EQ(TChessBrd::MinimumStepTime(), std::chrono::milliseconds(1)) << "the default";
    Window w;
    bool timerFired = false;
    QTimer::singleShot(0, [&] { timerFired = true; });
    w.board->ImageList().DragLock(&w.parent, 0, 0);
    const auto start = std::chrono::steady_clock::now();
    w.board->SlideHorizontal(0, 9, 0, 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(10)) << "ten steps of 1 ms at least";
    EXPECT_FALSE(timerFired);
}

namespace {
QImage OnScreen(QWidget& window) {
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

// On a shown window the image is on screen during the slide, at the point of the step
// before, and the board looks after the move exactly as it draws itself.
TEST(MoveAnimation, SlideIsSeenAndLeavesNoTrace) {
    NoMinimumStep fast;
    Window w;
    ASSERT_TRUE(w.board->SetFen("1k6/8/8/8/8/8/8/Q3K3 w - - 0 1"));
    w.parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.parent));
    QCoreApplication::processEvents();
    const QRgb queen = testimages::PieceColour(4).rgb() | 0xFF000000;
    int seen = 0;
    w.board->ImageList().DragImage().OnMove = [&](QPoint p) {
        w.moves.push_back(p);
        if (w.moves.size() % 50 == 2) {
            const QPoint previous = w.moves[w.moves.size() - 2];
            if (OnScreen(w.parent).pixel(previous + QPoint(20, 20)) == queen) ++seen;
        }
    };
    ASSERT_TRUE(w.board->PerformMove(A1, H8));
    EXPECT_EQ(seen, 5);
    // Before any event is handled, only the two squares of the move may still wait for
    // the screen to catch up; the path in between is clean.
    const QImage canvas = w.board->Canvas().Image().convertToFormat(QImage::Format_RGB32);
    const QRect from = QRect(20, 265, 35, 35).adjusted(-3, -3, 3, 3), to = QRect(265, 20, 35, 35).adjusted(-3, -3, 3, 3);
    const QImage screen = OnScreen(w.parent).copy(w.board->geometry());
    const int traces = testimages::CountWhere(screen, screen.rect(), [&](int x, int y, QRgb p) {
        return !from.contains(x, y) && !to.contains(x, y) && p != canvas.pixel(x, y);
    });
    EXPECT_EQ(traces, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(OnScreen(w.parent).copy(w.board->geometry()), canvas);
}
