// Piece sets: the twelve images cut from a set, where a piece lands in its square, which
// custom sets are taken, and the built-in sets compiled into the program.

#include "ChessBrd.h"
#include "GameWindowBoard.h"

#include "TestImages.h"

#include <QFile>

#include <gtest/gtest.h>

using testimages::BoundsOf;
using testimages::CountWhere;
using testimages::MakePieceSet;
using testimages::PieceColour;

namespace {
void PlainBoard(TChessBrd& board, int square) {
    board.SetSizeOfBorder(20);
    board.SetSizeOfSquare(square);
    board.resize(8 * square + 40, 8 * square + 40);
    board.SetBoardLines(false);
    board.SetPosition("");
}

constexpr std::string_view Letters = "PNBRQKpnbrqk";
} // namespace

TEST(PieceSet, ImageIndexOfEveryLetter) {
    TChessBrd board;
    board.SetCustomPieceSet(MakePieceSet(20));
    for (std::size_t n = 0; n < Letters.size(); ++n) EXPECT_EQ(board.PieceImageIndex(Letters[n]), int(n)) << Letters[n];
    EXPECT_EQ(board.PieceImageIndex('K'), 5);
    EXPECT_EQ(board.PieceImageIndex('p'), 6);
    for (char c : {' ', 'x', 'L', 'A', '\0', '_'}) EXPECT_EQ(board.PieceImageIndex(c), -1) << int(c);
}

// Each letter draws its own cell: the images are cut white P..K, then black p..k, and
// the picture's background is hidden by the mask.
TEST(PieceSet, EachLetterDrawsItsOwnCell) {
    TChessBrd board;
    PlainBoard(board, 40);
    board.SetCustomPieceSet(MakePieceSet(40, 6));
    for (std::size_t n = 0; n < Letters.size(); ++n) {
        board.SetPosition("");
        board.DrawPiece(E4, Letters[n]);
        EXPECT_EQ(BoundsOf(board.Canvas().Image(), PieceColour(int(n)).rgb()), QRect(180 + 6, 180 + 6, 28, 28))
            << Letters[n];
        EXPECT_TRUE(BoundsOf(board.Canvas().Image(), QColor(Qt::magenta).rgb()).isEmpty());
    }
}

// The piece is centred with an offset truncated toward zero; larger pieces reach over
// the square's right and bottom edges into the neighbours.
TEST(PieceSet, CentringOffset) {
    struct Case {
        int square, cell;
        bool whiteOnTop;
        int offset;
    };
    const Case cases[] = {
        {35, 40, false, -2}, {35, 36, false, 0}, {40, 16, false, 12}, {40, 40, true, 0}, {35, 40, true, -2},
    };
    for (const auto& c : cases) {
        TChessBrd board;
        PlainBoard(board, c.square);
        board.SetWhiteOnTop(c.whiteOnTop);
        board.SetCustomPieceSet(MakePieceSet(c.cell));
        ASSERT_EQ(board.PieceSize(), c.cell);
        ASSERT_TRUE(board.SetFen("8/8/8/8/4K3/8/8/8 w - - 0 1"));
        int x = 0, y = 0;
        board.SquareOrigin(E4, x, y);
        EXPECT_EQ(BoundsOf(board.Canvas().Image(), PieceColour(5).rgb()),
                  QRect(x + c.offset, y + c.offset, c.cell, c.cell))
            << "square " << c.square << ", piece " << c.cell;
    }
}

TEST(PieceSet, OnlyValidCustomSetsAreTaken) {
    EXPECT_TRUE(TChessBrd::IsValidPieceSet(MakePieceSet(50)));
    EXPECT_TRUE(TChessBrd::IsValidPieceSet(QImage(3, 2, QImage::Format_RGB32)));
    EXPECT_FALSE(TChessBrd::IsValidPieceSet(QImage(300, 300, QImage::Format_RGB32)));
    EXPECT_FALSE(TChessBrd::IsValidPieceSet(QImage(94, 64, QImage::Format_RGB32))) << "built-in sets skip the test";
    EXPECT_FALSE(TChessBrd::IsValidPieceSet(QImage()));

    TChessBrd board;
    PlainBoard(board, 40);
    const int builtIn = board.PieceSize();
    const QImage set300x200 = MakePieceSet(50);
    ASSERT_EQ(set300x200.size(), QSize(300, 200));
    board.SetCustomPieceSet(set300x200);
    EXPECT_EQ(board.PieceSize(), 50);
    EXPECT_EQ(board.ImageList().Width(), 50);

    board.SetPosition("K");
    const QImage shown = board.Canvas().Image();
    QImage square(300, 300, QImage::Format_RGB32);
    square.fill(Qt::black);
    board.SetCustomPieceSet(square);
    EXPECT_EQ(board.PieceSize(), 50) << "a 300 x 300 bitmap is ignored";
    EXPECT_EQ(board.CustomPieceSet().size(), QSize(300, 200));
    EXPECT_EQ(board.Canvas().Image(), shown);

    board.SetCustomPieceSet(QImage());
    EXPECT_TRUE(board.CustomPieceSet().isNull());
    EXPECT_EQ(board.PieceSize(), builtIn) << "back to the built-in set";
}

TEST(PieceSet, ValidCustomSetOutlivesAChangeOfStandardSize) {
    TChessBrd board;
    PlainBoard(board, 40);
    board.SetCustomPieceSet(MakePieceSet(36));
    ASSERT_TRUE(board.SetFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    const QImage before = board.Canvas().Image();
    board.SetStandardSize(Size80);
    EXPECT_EQ(board.StandardSize(), Size80);
    EXPECT_EQ(board.PieceSize(), 36);
    EXPECT_EQ(board.Canvas().Image(), before);
}

// A full paint draws the pieces over the grid; the redraw of a move puts the grid back
// over the pieces that reach across it.
TEST(PieceSet, GridOverPiecesOnlyAfterAPartialRedraw) {
    TChessBrd board;
    PlainBoard(board, 35);
    board.SetLineStyle(QPen(Qt::red));
    board.SetBoardLines(true);
    board.SetCustomPieceSet(MakePieceSet(40));
    ASSERT_TRUE(board.SetFen("8/8/8/8/4Q3/8/8/8 w - - 0 1"));
    int x = 0, y = 0;
    board.SquareOrigin(E4, x, y);
    const QRgb queen = PieceColour(4).rgb() | 0xFF000000;
    // The grid line at the square's right edge runs under the overhanging piece.
    EXPECT_EQ(board.Canvas().Pixel(x + 35, y + 10) | 0xFF000000, queen);
    board.PaintSquare(E4);
    board.DrawPiece(E4, 'Q');
    board.DrawBoardLines();
    EXPECT_EQ(board.Canvas().Pixel(x + 35, y + 10) | 0xFF000000, QColor(Qt::red).rgb());
    EXPECT_EQ(board.Canvas().Pixel(x + 10, y + 10) | 0xFF000000, queen);
}

namespace {
bool HaveBuiltInSets() { return QFile::exists(QStringLiteral(":/pieces/SET40.bmp")); }

// Bits per pixel as the bitmap file states it.
int BmpBitCount(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = f.read(30);
    if (head.size() < 30 || !head.startsWith("BM")) return -1;
    return static_cast<unsigned char>(head[28]) | (static_cast<unsigned char>(head[29]) << 8);
}
} // namespace

TEST(PieceSet, BuiltInSetsHaveTheirSizesAndDepths) {
    ASSERT_TRUE(HaveBuiltInSets()) << "the piece-set bitmaps are compiled into the program";
    struct Case {
        StandardSet set;
        const char* name;
        QSize size;
        int bits, pieceSize;
    };
    const Case cases[] = {
        {Size16, "SET16", {94, 64}, 4, 16},       {Size32, "SET32", {192, 128}, 4, 32},
        {Size40, "SET40", {240, 160}, 4, 40},     {Size64, "SET64", {384, 256}, 4, 64},
        {Size80, "SET80", {480, 320}, 4, 80},     {SizeKesto36, "SETKESTO36", {216, 144}, 8, 36},
        {SizeOrnel40, "SETORNEL40", {240, 160}, 8, 40},
    };
    TChessBrd board;
    EXPECT_EQ(board.PieceSize(), 40) << "SET40 after construction";
    for (const auto& c : cases) {
        const QString path = QStringLiteral(":/pieces/%1.bmp").arg(QLatin1String(c.name));
        EXPECT_EQ(QImage(path).size(), c.size) << c.name;
        EXPECT_EQ(BmpBitCount(path), c.bits) << c.name;
        board.SetStandardSize(c.set);
        EXPECT_EQ(board.PieceSize(), c.pieceSize) << c.name;
        EXPECT_EQ(board.ImageList().Count(), 12) << c.name;
    }
}

// Every built-in piece covers part of its cell and leaves the rest of the square alone.
TEST(PieceSet, BuiltInPiecesAreMasked) {
    ASSERT_TRUE(HaveBuiltInSets());
    for (StandardSet set : {Size16, Size32, Size40, Size64, Size80, SizeKesto36, SizeOrnel40}) {
        TChessBrd board;
        board.SetStandardSize(set);
        for (int n = 0; n < 12; ++n) {
            const QImage img = board.ImageList().Masked(n);
            const int opaque = CountWhere(img, img.rect(), [](int, int, QRgb p) { return qAlpha(p) == 255; });
            EXPECT_GT(opaque, img.width() * img.height() / 10) << "set " << set << " image " << n;
            EXPECT_LT(opaque, img.width() * img.height() * 9 / 10) << "set " << set << " image " << n;
        }
    }
}
