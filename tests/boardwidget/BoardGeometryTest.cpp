// Where the board puts things: its size after construction and in the game window, the
// square origins in both orientations, the size normalisation of a full paint, and
// which writers repaint.

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include "TestImages.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

// The defaults fit together: 8 squares of 40 plus two borders of 24 give the 368 pixels of each
// side.
TEST(BoardGeometry, DefaultsAfterConstruction) {
    TChessBrd board;
    EXPECT_EQ(board.width(), 368);
    EXPECT_EQ(board.height(), 368);
    EXPECT_EQ(board.SizeOfSquare(), 40);
    EXPECT_EQ(board.SizeOfBorder(), 24);
    EXPECT_FALSE(board.WhiteOnTop());
    EXPECT_EQ(board.DisplayCoords(), 0);
    EXPECT_FALSE(board.BoardLines());
    EXPECT_EQ(board.BorderColor(), QColor(Qt::black));
    EXPECT_EQ(board.SquareColorLight(), QColor(192, 192, 192));
    EXPECT_EQ(board.SquareColorDark(), QColor(128, 128, 128));
    EXPECT_EQ(board.CoordFont().family(), QStringLiteral("Arial"));
    EXPECT_EQ(board.CoordFont().pointSize(), 7);
    EXPECT_EQ(board.CoordFontColor(), QColor(Qt::white));
    EXPECT_EQ(board.LineStyle(), QPen(Qt::black, 1, Qt::SolidLine));
    EXPECT_TRUE(board.BorderBitmap().isNull());
    EXPECT_TRUE(board.SquareLight().isNull());
    EXPECT_TRUE(board.SquareDark().isNull());
    EXPECT_EQ(board.StandardSize(), Size40);
    EXPECT_TRUE(board.CustomPieceSet().isNull());
    EXPECT_TRUE(board.AnimateMoves());
    EXPECT_EQ(board.AnimationDelay(), 0);
}

TEST(BoardGeometry, GameWindowBoard) {
    TChessBrd board;
    SetUpGameWindowBoard(board);
    // The full paint is what settles the size from the set width and height, as
    // FullPaintNormalisesTheSize shows: 8 × 35 + 2 × 20 = 320.
    board.Paint();
    EXPECT_EQ(board.size(), QSize(320, 320));
    EXPECT_EQ(board.SizeOfSquare(), 35);
    EXPECT_EQ(board.SizeOfBorder(), 20);
    EXPECT_EQ(board.DisplayCoords(), West | North);
    EXPECT_TRUE(board.BoardLines());
    EXPECT_EQ(board.CoordFont().pixelSize(), 13);
    EXPECT_TRUE(board.CoordFont().bold());
    EXPECT_EQ(board.StandardSize(), Size40);
}

// One expected top-left pixel of a square's area in one orientation.
struct OriginCase {
    bool whiteOnTop;
    Square square;
    int x, y;
};

// With White below, files run left to right from a and ranks top to bottom from 8, so E4 is 4
// squares right and 4 down: 20 + 4 × 35 = 160 on both axes. With White on top both axes flip, so
// E4 is 3 squares in at 125 and H1 takes the corner at 20,20.
TEST(BoardGeometry, SquareOriginInBothOrientations) {
    // Border 20 and squares of 35, as in the game window.
    const OriginCase cases[] = {
        {false, A8, 20, 20},  {false, H1, 265, 265}, {false, A1, 20, 265}, {false, H8, 265, 20},
        {false, E4, 160, 160}, {false, B1, 55, 265}, {false, C3, 90, 195},
        {true, H1, 20, 20},   {true, A8, 265, 265},  {true, A1, 265, 20},  {true, H8, 20, 265},
        {true, E4, 125, 125},  {true, B1, 230, 20},  {true, C3, 195, 90},
    };
    TChessBrd board;
    board.SetSizeOfBorder(20);
    board.SetSizeOfSquare(35);
    board.resize(320, 320);
    for (const auto& c : cases) {
        board.SetWhiteOnTop(c.whiteOnTop);
        // Starting at −1 makes an output that SquareOrigin never wrote fail the comparison.
        int x = -1, y = -1;
        board.SquareOrigin(c.square, x, y);
        EXPECT_EQ(QPoint(x, y), QPoint(c.x, c.y)) << SquareName(c.square) << " white on top " << c.whiteOnTop;
    }
}

// Size and border before the paint, then the square and the side length the paint must leave.
struct NormalisationCase {
    int width, height, border;
    int squareAfter, sizeAfter;
};

// A full paint takes the square size from the mean of width and height and makes the
// control square again.
TEST(BoardGeometry, FullPaintNormalisesTheSize) {
    // The cases fit a square of (mean side − 2 × border) / 8, truncated and not below zero. 300 by
    // 340 gives (320 − 48) / 8 = 34 and a side of 320. 600 by 320 gives 420 / 8 = 52.5, so 52 and
    // 456. 10 by 10 would go negative, giving 0 and a side of only the two borders, 48.
    const NormalisationCase cases[] = {
        {368, 368, 24, 40, 368}, {300, 340, 24, 34, 320}, {448, 368, 24, 45, 408},
        {320, 320, 20, 35, 320}, {600, 320, 20, 52, 456}, {10, 10, 24, 0, 48},
    };
    for (const auto& c : cases) {
        TChessBrd board;
        board.SetSizeOfBorder(c.border);
        board.resize(c.width, c.height);
        board.Paint();
        EXPECT_EQ(board.SizeOfSquare(), c.squareAfter) << c.width << "x" << c.height;
        EXPECT_EQ(board.size(), QSize(c.sizeAfter, c.sizeAfter)) << c.width << "x" << c.height;
        // The paint leaves the canvas the same size as the widget.
        EXPECT_EQ(board.Canvas().Size(), board.size());
    }
}

// SetSizeOfSquare(50) widens the board to 8 × 50 + 48 = 448 and leaves the height at 368; the next
// full paint averages the two sides to 408, so the square becomes (408 − 48) / 8 = 45.
TEST(BoardGeometry, SizeWritersSetTheWidthOnly) {
    TChessBrd board;
    board.SetSizeOfSquare(50);
    EXPECT_EQ(board.size(), QSize(448, 368));
    EXPECT_EQ(board.SizeOfSquare(), 50);
    board.Paint();
    EXPECT_EQ(board.SizeOfSquare(), 45);
    EXPECT_EQ(board.size(), QSize(408, 408));

    board.SetSizeOfBorder(10);
    // The border writer likewise recomputes only the width from the current square: 8 × 45 + 2 ×
    // 10 = 380.
    EXPECT_EQ(board.size(), QSize(8 * 45 + 20, 408));
    int x = 0, y = 0;
    board.SquareOrigin(A8, x, y);
    EXPECT_EQ(QPoint(x, y), QPoint(10, 10)) << "the squares' origin moves with the border";
}

namespace {
// Counts the engine starts in place of starting the engine, so the test can see when the board
// would begin to think.
struct CountingBoard : TChessBrd {
    int starts = 0;
    void StartThinking() override { ++starts; }
};
} // namespace

// OnPaint comes before anything is drawn. The repaints before the board is on screen do
// not start the engine; the first paint event of the board as shown does, once.
TEST(BoardGeometry, PaintRaisesOnPaintFirstAndStartsThinkingOnce) {
    CountingBoard board;
    board.SetPosition("");
    int paints = 0;
    QRgb seenAtPaint = 0;
    // Runs at the start of each paint, so the pixel read here still holds what the previous paint
    // drew.
    board.OnPaint = [&](TChessGame* sender) {
        EXPECT_EQ(sender, static_cast<TChessGame*>(&board));
        ++paints;
        // Pixel 30,30 lies inside A8 (border 24, squares of 40), which is a light square.
        seenAtPaint = board.Canvas().Pixel(30, 30);
    };
    board.SetSquareColorLight(Qt::red);
    // The colour writer repaints once, and OnPaint there still sees the old light grey.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(seenAtPaint, QColor(192, 192, 192).rgb()) << "the old colour was still there";
    board.Paint();
    EXPECT_EQ(paints, 2);
    // Neither paint started the engine, because the board is not yet on screen.
    EXPECT_EQ(board.starts, 0);
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.starts == 1; }, 5000));
    // A later paint while shown does not start it a second time.
    board.repaint();
    EXPECT_EQ(board.starts, 1);
}

// Every writer in the first list must raise exactly one paint; each runs on a fresh board so the
// counts do not carry over. The second half checks writers that must not paint at all.
TEST(BoardGeometry, WritersThatRepaintAndThoseThatDoNot) {
    const std::pair<const char*, std::function<void(TChessBrd&)>> repainting[] = {
        {"WhiteOnTop", [](TChessBrd& b) { b.SetWhiteOnTop(true); }},
        {"DisplayCoords", [](TChessBrd& b) { b.SetDisplayCoords(South); }},
        {"CoordFont", [](TChessBrd& b) { b.SetCoordFont(QFont(QStringLiteral("Arial"), 9)); }},
        {"BoardLines", [](TChessBrd& b) { b.SetBoardLines(true); }},
        {"LineStyle", [](TChessBrd& b) { b.SetLineStyle(QPen(Qt::red)); }},
        {"BorderColor", [](TChessBrd& b) { b.SetBorderColor(Qt::blue); }},
        {"SquareColorLight", [](TChessBrd& b) { b.SetSquareColorLight(Qt::blue); }},
        {"SquareColorDark", [](TChessBrd& b) { b.SetSquareColorDark(Qt::blue); }},
        {"BorderBitmap", [](TChessBrd& b) { b.SetBorderBitmap(QImage()); }},
        {"SquareLight", [](TChessBrd& b) { b.SetSquareLight(QImage()); }},
        {"SquareDark", [](TChessBrd& b) { b.SetSquareDark(QImage()); }},
        {"StandardSize", [](TChessBrd& b) { b.SetStandardSize(Size64); }},
        {"CustomPieceSet", [](TChessBrd& b) { b.SetCustomPieceSet(QImage()); }},
        {"Position", [](TChessBrd& b) { b.SetPosition("init"); }},
        {"NewGame", [](TChessBrd& b) { b.NewGame(); }},
    };
    for (const auto& [name, write] : repainting) {
        TChessBrd board;
        int paints = 0;
        board.OnPaint = [&](TChessGame*) { ++paints; };
        write(board);
        EXPECT_EQ(paints, 1) << name;
    }
    TChessBrd board;
    int paints = 0;
    board.OnPaint = [&](TChessGame*) { ++paints; };
    board.SetSizeOfSquare(30);
    board.SetSizeOfBorder(10);
    // A 300 by 300 picture that the board does not take as a piece set, so the board stays as it
    // was.
    QImage invalid(300, 300, QImage::Format_RGB32);
    invalid.fill(Qt::black);
    board.SetCustomPieceSet(invalid);
    EXPECT_EQ(paints, 0) << "size writers leave the repaint to the platform; an invalid set changes nothing";
}

// Qt's paint event shows the canvas, painting it first when it was never painted, and
// the resize a size writer starts is followed by a full paint that settles the size.
TEST(BoardGeometry, ShownBoardPaintsItselfAndFollowsAResize) {
    TChessBrd board;
    int paints = 0;
    board.OnPaint = [&](TChessGame*) { ++paints; };
    board.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board));
    // Lets the paint events queued by showing the window run before counting.
    QCoreApplication::processEvents();
    EXPECT_GE(paints, 1);
    // Grabs what the platform displays, converted to RGB32 so it compares with the canvas image.
    const auto onScreen = [&] {
        return QGuiApplication::primaryScreen()->grabWindow(board.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_EQ(onScreen(), board.Canvas().Image());

    // Widens the board to 448 by 368; the resize this starts leads to a full paint, which makes it
    // square at 408.
    board.SetSizeOfSquare(50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.size() == QSize(408, 408); }));
    QCoreApplication::processEvents();
    // The square follows the normalised size: (408 − 48) / 8 = 45.
    EXPECT_EQ(board.SizeOfSquare(), 45);
    EXPECT_EQ(board.Canvas().Size(), QSize(408, 408));
    EXPECT_EQ(onScreen(), board.Canvas().Image());
}
