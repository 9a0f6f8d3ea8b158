// The board on a screen of device pixel ratio 2 (run with QT_SCALE_FACTOR=2): the canvas
// holds twice the pixels in each direction, Set 1 draws from its bitmap of twice the size,
// and no piece is a blocky enlargement of its small picture.

#include "ChessBrd.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {
// A board in plain colours (no textures, no grid), so that inside the squares every
// change of colour is a piece's outline.
struct PlainBoard {
    QWidget parent;
    TChessBrd* board;
    explicit PlainBoard(StandardSet set) : board(new TChessBrd(&parent)) {
        board->SetStandardSize(set);
        parent.resize(board->size());
        parent.show();
        board->Paint();
        QApplication::processEvents();
    }
};

// Of the changes of colour between neighbouring pixels inside the squares (the pieces'
// outlines on a plain board), the share that fall within an aligned 2×2 block. An
// enlargement that doubles each pixel changes colour only between blocks: a share of 0.
double InBlockEdgeShare(const QImage& dense, const TChessBrd& board) {
    const QImage img = dense.convertToFormat(QImage::Format_RGB32);
    int edges = 0, inBlock = 0;
    const int lo = 2 * board.SizeOfBorder(), hi = 2 * (board.SizeOfBorder() + 8 * board.SizeOfSquare());
    for (int y = lo; y + 1 < hi; ++y)
        for (int x = lo; x + 1 < hi; ++x) {
            const QRgb here = img.pixel(x, y);
            const bool odd = ((x - lo) & 1) == 0, oddRow = ((y - lo) & 1) == 0;
            if (here != img.pixel(x + 1, y)) {
                ++edges;
                inBlock += odd;
            }
            if (here != img.pixel(x, y + 1)) {
                ++edges;
                inBlock += oddRow;
            }
        }
    return edges == 0 ? 0.0 : double(inBlock) / edges;
}

// The twelve masked pieces cut from a set bitmap of 6 kinds by 4 rows.
std::vector<QImage> MaskedPieces(const QImage& set) {
    const int s = set.height() / 4;
    TImageList list(s, s);
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 5; ++j)
            list.Add(set.copy(j * s, 2 * i * s, s, s), set.copy(j * s, 2 * i * s + s, s, s));
    std::vector<QImage> out;
    for (int n = 0; n < list.Count(); ++n) out.push_back(list.Masked(n));
    return out;
}
} // namespace

TEST(HiDpiBoard, CanvasAndGrabCarryTheRatio) {
    PlainBoard b(Size40);
    ASSERT_EQ(b.board->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
    EXPECT_EQ(b.board->Canvas().Ratio(), 2.0);
    EXPECT_EQ(b.board->Canvas().Size(), b.board->size());
    EXPECT_EQ(b.board->Canvas().Image().size(), 2 * b.board->size());
    const QPixmap grab = b.board->grab();
    EXPECT_EQ(grab.devicePixelRatio(), 2.0);
    EXPECT_EQ(grab.size(), 2 * b.board->size());
    // The grab is the canvas itself, pixel for pixel.
    EXPECT_EQ(grab.toImage().convertToFormat(QImage::Format_RGB32),
              b.board->Canvas().Image().convertToFormat(QImage::Format_RGB32));
    // A part repainted alone shows the same part of the canvas, at full density.
    const QRect e4(b.board->SizeOfBorder() + 4 * b.board->SizeOfSquare(), b.board->SizeOfBorder() + 6 * b.board->SizeOfSquare(),
                   2 * b.board->SizeOfSquare(), 2 * b.board->SizeOfSquare());
    const QImage part = b.board->grab(e4).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(part.size(), 2 * e4.size());
    EXPECT_EQ(part, b.board->Canvas().Image().copy(QRect(2 * e4.topLeft(), 2 * e4.size())).convertToFormat(QImage::Format_RGB32));
}

// Set 1 takes its bitmap of twice the size; the piece keeps its place and logical size.
TEST(HiDpiBoard, SetOneDrawsFromItsBitmapOfTwiceTheSize) {
    const struct { StandardSet set; const char* dense; } cases[] = {
        {Size16, ":/pieces/SET32.bmp"}, {Size32, ":/pieces/SET64.bmp"}, {Size40, ":/pieces/SET80.bmp"}};
    for (const auto& c : cases) {
        PlainBoard b(c.set);
        const std::vector<QImage> expected = MaskedPieces(QImage(QString::fromLatin1(c.dense)));
        ASSERT_EQ(b.board->ImageList().Count(), 12) << c.dense;
        for (int n = 0; n < 12; ++n) {
            const QImage shown = b.board->ImageList().Masked(n);
            EXPECT_EQ(shown.devicePixelRatio(), 2.0) << c.dense;
            EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(b.board->PieceSize(), b.board->PieceSize()));
            QImage plain = shown;
            plain.setDevicePixelRatio(1.0);
            EXPECT_EQ(plain, expected[n]) << c.dense << " piece " << n;
        }
    }
}

// Every set, with or without a larger bitmap, shows sharp outlines; the measure itself
// tells a blocky enlargement of the same board apart.
TEST(HiDpiBoard, NoBlockyOutlines) {
    for (StandardSet set : {Size16, Size32, Size40, Size64, Size80, SizeKesto36, SizeOrnel40}) {
        PlainBoard b(set);
        const QImage grab = b.board->grab().toImage();
        if (qEnvironmentVariableIsSet("BRETTWERK_SAVE_HIDPI") && set == Size40) grab.save(QStringLiteral("hidpi-board.png"));
        EXPECT_GT(InBlockEdgeShare(grab, *b.board), 0.1) << "set " << set;

        // The same board painted at ratio 1 and doubled pixel by pixel.
        const QImage small = b.board->Canvas().Image().scaled(b.board->size(), Qt::IgnoreAspectRatio,
                                                              Qt::FastTransformation);
        const QImage blocky = small.scaled(2 * b.board->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_LT(InBlockEdgeShare(blocky, *b.board), 0.01) << "set " << set;
    }
}

// The piece taken up floats at its logical size, not at the count of its pixels.
TEST(HiDpiBoard, DragImageKeepsTheLogicalSize) {
    PlainBoard b(Size40);
    TImageList& list = b.board->ImageList();
    ASSERT_TRUE(list.SetDragImage(b.board->PieceImageIndex('K'), 0, 0));
    ASSERT_EQ(list.DragImage().Image().devicePixelRatio(), 2.0);
    ASSERT_TRUE(list.DragLock(&b.parent, 100, 100));
    EXPECT_EQ(list.DragImage().Covered(), QRect(100, 100, b.board->PieceSize(), b.board->PieceSize()));
    list.DragUnlock();
}
