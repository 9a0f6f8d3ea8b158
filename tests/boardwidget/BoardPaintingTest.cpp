// What a full paint and the partial redraws put on the canvas: the light and dark
// pattern, textures tiled from the control's origin, frames, labels and grid lines.

#include "ChessBrd.h"
#include "FontUnits.h"
#include "GameWindowBoard.h"

#include "TestImages.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using testimages::CountWhere;
using testimages::MakeTexture;

namespace {
constexpr QRgb Light = 0xFFC0C0C0, Dark = 0xFF808080, Border = 0xFF000080, Pen = 0xFFFF0000;

QRgb At(const TChessBrd& b, int x, int y) { return b.Canvas().Pixel(x, y) | 0xFF000000; }

// The game window's geometry in plain colours: border 20, squares 35, no pieces.
void PlainBoard(TChessBrd& board) {
    SetUpGameWindowBoard(board);
    board.SetBorderBitmap(QImage());
    board.SetSquareLight(QImage());
    board.SetSquareDark(QImage());
    board.SetBorderColor(QColor(Border));
    board.SetLineStyle(QPen(QColor(Pen), 1));
    board.SetBoardLines(false);
    board.SetDisplayCoords(0);
    board.SetPosition("");
}

bool InSquares(const TChessBrd& b, int x, int y) {
    const int B = b.SizeOfBorder(), e = B + 8 * b.SizeOfSquare();
    return x >= B && y >= B && x < e && y < e;
}

bool OnFrames(const TChessBrd& b, int x, int y) {
    const int W = b.width(), B = b.SizeOfBorder();
    const bool outer = x == 0 || y == 0 || x == W - 1 || y == W - 1;
    const bool inner = (x == B - 1 || x == W - B) && y >= B - 1 && y <= W - B;
    const bool innerH = (y == B - 1 || y == W - B) && x >= B - 1 && x <= W - B;
    return outer || inner || innerH;
}

// The part of the canvas a label may occupy.
QImage Crop(const TChessBrd& b, const QRect& r) { return b.Canvas().Image().copy(r); }
} // namespace

TEST(BoardPainting, TopLeftSquareIsLightInBothOrientations) {
    for (bool whiteOnTop : {false, true}) {
        TChessBrd board;
        PlainBoard(board);
        board.SetWhiteOnTop(whiteOnTop);
        for (int s = A8; s <= H1; ++s) {
            int x = 0, y = 0;
            board.SquareOrigin(Square(s), x, y);
            const int column = (x - 20) / 35, row = (y - 20) / 35;
            const QRgb expected = IsLightSquare(s) ? Light : Dark;
            EXPECT_EQ((column + row) % 2 == 0, IsLightSquare(s)) << SquareName(s);
            // Every pixel of the square, corners included.
            EXPECT_EQ(CountWhere(board.Canvas().Image(), QRect(x, y, 35, 35),
                                 [&](int, int, QRgb p) { return (p | 0xFF000000) != expected; }),
                      0)
                << SquareName(s) << " white on top " << whiteOnTop;
        }
    }
}

// Without labels the border shows its colour and the two frames, nothing else; the
// squares show only square colours.
TEST(BoardPainting, FramesWithoutCoordinatesOrGrid) {
    TChessBrd board;
    PlainBoard(board);
    const QImage& img = board.Canvas().Image();
    const int wrong = CountWhere(img, img.rect(), [&](int x, int y, QRgb p) {
        p |= 0xFF000000;
        if (InSquares(board, x, y)) return p != Light && p != Dark;
        return p != (OnFrames(board, x, y) ? Pen : Border);
    });
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(At(board, 19, 19), Pen);
    EXPECT_EQ(At(board, 300, 300), Pen);
    EXPECT_EQ(At(board, 319, 0), Pen);
}

TEST(BoardPainting, WidePenStaysOutOfTheSquares) {
    TChessBrd board;
    PlainBoard(board);
    board.SetLineStyle(QPen(QColor(Pen), 7));
    const QImage& img = board.Canvas().Image();
    EXPECT_EQ(CountWhere(img, QRect(20, 20, 280, 280), [](int, int, QRgb p) { return (p | 0xFF000000) == Pen; }), 0);
    EXPECT_EQ(At(board, 17, 100), Pen) << "the inner frame widens into the border";
}

TEST(BoardPainting, GridLinesFollowBoardLines) {
    TChessBrd board;
    PlainBoard(board);
    board.SetBoardLines(true);
    for (int i = 1; i <= 7; ++i) {
        const int at = 20 + 35 * i;
        EXPECT_EQ(CountWhere(board.Canvas().Image(), QRect(at, 20, 1, 280),
                             [](int, int, QRgb p) { return (p | 0xFF000000) == Pen; }),
                  280)
            << "vertical line " << i;
        EXPECT_EQ(CountWhere(board.Canvas().Image(), QRect(20, at, 280, 1),
                             [](int, int, QRgb p) { return (p | 0xFF000000) == Pen; }),
                  280)
            << "horizontal line " << i;
    }
    EXPECT_NE(At(board, 56, 21), Pen);
    board.SetBoardLines(false);
    EXPECT_EQ(CountWhere(board.Canvas().Image(), QRect(20, 20, 280, 280),
                         [](int, int, QRgb p) { return (p | 0xFF000000) == Pen; }),
              0);
}

// Textures are anchored at the control's (0, 0): every square pixel equals the texture
// pixel under it, and a square repainted alone shows exactly what a full paint showed.
TEST(BoardPainting, TexturesTileFromTheControlsOrigin) {
    const QImage light = MakeTexture(100, 100, 7), dark = MakeTexture(100, 100, 90);
    const QImage wood = MakeTexture(256, 256, 33);
    TChessBrd board;
    PlainBoard(board);
    board.SetCustomPieceSet(testimages::MakePieceSet(40));
    board.SetSquareLight(light);
    board.SetSquareDark(dark);
    board.SetBorderBitmap(wood);
    const QImage full = board.Canvas().Image();
    const int wrong = CountWhere(full, full.rect(), [&](int x, int y, QRgb p) {
        if (OnFrames(board, x, y)) return false;
        const QImage* t = &wood;
        if (InSquares(board, x, y)) {
            const int s = SquareAt((x - 20) / 35 + 1, 8 - (y - 20) / 35);
            t = IsLightSquare(s) ? &light : &dark;
        }
        return p != t->pixel(x % t->width(), y % t->height());
    });
    EXPECT_EQ(wrong, 0);

    for (Square s : {E4, D5, A1, H8}) {
        int x = 0, y = 0;
        board.SquareOrigin(s, x, y);
        const QRect r(x, y, 35, 35);
        board.DrawPiece(s, 'Q');
        ASSERT_NE(board.Canvas().Image().copy(r), full.copy(r));
        board.PaintSquare(s);
        EXPECT_EQ(board.Canvas().Image().copy(r), full.copy(r)) << SquareName(s);
    }
}

TEST(BoardPainting, DarkColourBesideLightTexture) {
    const QImage light = MakeTexture(100, 100, 7);
    TChessBrd board;
    PlainBoard(board);
    board.SetSquareLight(light);
    const QImage& img = board.Canvas().Image();
    const int wrong = CountWhere(img, QRect(20, 20, 280, 280), [&](int x, int y, QRgb p) {
        const int s = SquareAt((x - 20) / 35 + 1, 8 - (y - 20) / 35);
        return p != (IsLightSquare(s) ? light.pixel(x % 100, y % 100) : Dark);
    });
    EXPECT_EQ(wrong, 0);
}

// The background of one square, and nothing around it: the neighbours' overhanging
// pieces stay, its own piece goes.
TEST(BoardPainting, PaintSquareRepaintsOnlyItsSquare) {
    TChessBrd board;
    PlainBoard(board);
    board.SetCustomPieceSet(testimages::MakePieceSet(40));
    ASSERT_TRUE(board.SetFen("8/8/8/8/2QQQ3/8/8/8 w - - 0 1"));
    const QImage before = board.Canvas().Image();
    int x = 0, y = 0;
    board.SquareOrigin(D4, x, y);
    const QRect square(x, y, 35, 35);
    board.PaintSquare(D4);
    const QImage& after = board.Canvas().Image();
    const int outside = CountWhere(after, after.rect(), [&](int px, int py, QRgb p) {
        return !square.contains(px, py) && p != before.pixel(px, py);
    });
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(CountWhere(after, square, [](int, int, QRgb p) { return (p | 0xFF000000) != Dark; }), 0);
}

namespace {
// The border strip outside the frames, where labels go.
int LabelPixels(const TChessBrd& b, const QRect& area) {
    return CountWhere(b.Canvas().Image(), area, [&](int x, int y, QRgb p) {
        return !OnFrames(b, x, y) && !InSquares(b, x, y) && (p | 0xFF000000) != Border;
    });
}
} // namespace

TEST(BoardPainting, LabelsOnlyOnTheChosenEdges) {
    struct Case {
        CoordSet coords;
        bool west, north, east, south;
    };
    const Case cases[] = {
        {0, false, false, false, false},
        {West | North, true, true, false, false},
        {East | South, false, false, true, true},
        {West | North | East | South, true, true, true, true},
    };
    for (const auto& c : cases) {
        TChessBrd board;
        PlainBoard(board);
        board.SetDisplayCoords(c.coords);
        EXPECT_EQ(LabelPixels(board, QRect(1, 20, 18, 280)) > 0, c.west) << int(c.coords);
        EXPECT_EQ(LabelPixels(board, QRect(20, 1, 280, 18)) > 0, c.north) << int(c.coords);
        EXPECT_EQ(LabelPixels(board, QRect(301, 20, 18, 280)) > 0, c.east) << int(c.coords);
        EXPECT_EQ(LabelPixels(board, QRect(20, 301, 280, 18)) > 0, c.south) << int(c.coords);
    }
}

// Each label is drawn with the top-left of its text at the edge inset across the border
// and the cell inset along its row or column, letters raised by a quarter of the text
// height: 6 and 12 on the game window's board, 9 and 16 on a default one.
TEST(BoardPainting, LabelsSitAtTheirInsets) {
    struct Case {
        int border, square;
        QFont font;
        int edge, cell;
    };
    QFont times(QStringLiteral("Times New Roman"));
    times.setPixelSize(13);
    times.setBold(true);
    const Case cases[] = {{20, 35, times, 6, 12}, {24, 40, QFont(QStringLiteral("Arial"), 7), 9, 16}};
    for (const auto& c : cases) {
        TChessBrd board;
        PlainBoard(board);
        board.SetSizeOfBorder(c.border);
        board.SetSizeOfSquare(c.square);
        board.resize(8 * c.square + 2 * c.border, 8 * c.square + 2 * c.border);
        board.SetCoordFont(c.font);
        board.SetDisplayCoords(West | North);
        const int lift = QFontMetrics(FontUnits::InPixels(c.font)).height() / 4;
        // The same text drawn alone at the expected point.
        for (int i : {0, 5}) {
            TCanvas expected(board.size(), QColor(Border));
            expected.SetFont(c.font, Qt::white);
            expected.SetBkMode(TCanvas::BkMode::Transparent);
            expected.TextOut(c.edge, c.border + i * c.square + c.cell, QString::number(8 - i));
            expected.TextOut(c.border + i * c.square + c.cell, c.edge - lift, QString(QChar('A' + i)));
            const QRect west(1, c.border + i * c.square, c.border - 2, c.square);
            const QRect north(c.border + i * c.square, 1, c.square, c.border - 2);
            EXPECT_EQ(Crop(board, west), expected.Image().copy(west)) << "rank label " << 8 - i;
            EXPECT_EQ(Crop(board, north), expected.Image().copy(north)) << "file letter " << i;
        }
    }
}

// Turned round, the digits read 1 to 8 downwards and the letters H to A across: each
// label shows up where its mirror showed before.
TEST(BoardPainting, LabelsFollowTheOrientation) {
    TChessBrd normal, turned;
    for (TChessBrd* b : {&normal, &turned}) {
        PlainBoard(*b);
        b->SetDisplayCoords(West | North | East | South);
    }
    turned.SetWhiteOnTop(true);
    for (int i = 0; i < 8; ++i) {
        const int j = 7 - i;
        EXPECT_EQ(Crop(normal, QRect(1, 20 + 35 * i, 18, 35)), Crop(turned, QRect(1, 20 + 35 * j, 18, 35)));
        EXPECT_EQ(Crop(normal, QRect(301, 20 + 35 * i, 18, 35)), Crop(turned, QRect(301, 20 + 35 * j, 18, 35)));
        EXPECT_EQ(Crop(normal, QRect(20 + 35 * i, 1, 35, 18)), Crop(turned, QRect(20 + 35 * j, 1, 35, 18)));
        EXPECT_EQ(Crop(normal, QRect(20 + 35 * i, 301, 35, 18)), Crop(turned, QRect(20 + 35 * j, 301, 35, 18)));
    }
    EXPECT_NE(Crop(normal, QRect(1, 20, 18, 35)), Crop(normal, QRect(1, 55, 18, 35))) << "different digits differ";
}

// A font bigger than the border wraps the edge inset round to a huge value: the labels
// land far outside and none is seen.
TEST(BoardPainting, FontLargerThanTheBorderShowsNoLabels) {
    TChessBrd board;
    PlainBoard(board);
    board.SetSizeOfBorder(8);
    board.resize(8 * 35 + 16, 8 * 35 + 16);
    board.SetDisplayCoords(West | North | East | South);
    const QImage& img = board.Canvas().Image();
    EXPECT_EQ(LabelPixels(board, img.rect()), 0);
}
