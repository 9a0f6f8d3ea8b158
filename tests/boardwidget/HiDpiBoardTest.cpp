// The board on a screen of device pixel ratio 2 (run with QT_SCALE_FACTOR=2): the canvas
// holds twice the pixels in each direction, Set 1 draws from its bitmap of twice the size,
// and no piece is a blocky enlargement of its small picture.

#include "ChessBrd.h"
#include "DenseEdges.h"
#include "GameWindowBoard.h"

#include <QApplication>
#include <QPixmap>
#include <QTest>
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

// Of the changes of colour inside the squares (the pieces' outlines on a plain board),
// the share that fall within an aligned 2×2 block.
double InBlockEdgeShare(const QImage& dense, const TChessBrd& board) {
    const int lo = 2 * board.SizeOfBorder(), hi = 2 * (board.SizeOfBorder() + 8 * board.SizeOfSquare());
    return denseedges::InBlockEdgeShare(dense, QRect(lo, lo, hi - lo, hi - lo));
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

// A set takes the bitmap of its design at twice the size; the piece keeps its place and
// logical size.
TEST(HiDpiBoard, SetsDrawFromTheirBitmapOfTwiceTheSize) {
    const struct { StandardSet set; const char* dense;
    } cases[] = {{Size16, ":/pieces/SET32.bmp"},
                 {Size32, ":/pieces/SET64.bmp"},
                 {Size40, ":/pieces/SET80.bmp"},
                 {SizeKesto36, ":/pieces/SETKESTO72.bmp"},
                 {SizeOrnel40, ":/pieces/SETORNEL80.bmp"}};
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

namespace {
// The game window's board, shown; device pixels of a logical rectangle on it.
struct WindowBoard {
    QWidget parent;
    TChessBrd* board;
    WindowBoard() : board(new TChessBrd(&parent)) {
        SetUpGameWindowBoard(*board);
        parent.resize(board->size());
        parent.show();
        board->Paint();
        QApplication::processEvents();
    }
};

QRect Dense(const QRect& logical) {
    return QRect(2 * logical.topLeft(), 2 * logical.size());
}

// Pixels of the area that differ from the texture tiled from the board's corner.
int PixelsOffTheTexture(const QImage& shown, const QRect& area, const QImage& texture) {
    int off = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            off += shown.pixel(x, y) != texture.pixel(x % texture.width(), y % texture.height());
    return off;
}
} // namespace

// Wood and stone come from their doubles pixel for pixel wherever nothing lies on them:
// the inside of an empty light and dark square, and the border strip that carries no
// coordinates. Their grain changes colour inside 2×2 blocks as often as between them.
TEST(HiDpiBoard, TexturesShowTheirDoublesPixelForPixel) {
    WindowBoard w;
    const QImage shown = w.board->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(640, 640));
    const struct {
        const char* texture;
        QRect logical; // squares of 35 in a border of 20, the grid on every 35th line
    } cases[] = {
        {"square-light", QRect(161, 161, 34, 34)}, // e4
        {"square-dark", QRect(126, 161, 34, 34)},  // d4
        {"border", QRect(21, 301, 278, 18)},       // the bottom strip between the frames
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.texture);
        const QImage single(QStringLiteral(":/textures/%1.bmp").arg(name));
        const QImage dense =
            QImage(QStringLiteral(":/textures/%1@2x.png").arg(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(dense.size(), 2 * single.size()) << c.texture;
        EXPECT_EQ(PixelsOffTheTexture(shown, Dense(c.logical), dense), 0) << c.texture;
        EXPECT_GT(denseedges::InBlockEdgeShare(shown, Dense(c.logical)), 0.35) << c.texture;
    }
}

// A texture given without its double is enlarged smoothly, not pixel by pixel: the same
// measure tells it from the blocky enlargement.
TEST(HiDpiBoard, TextureWithoutADoubleIsEnlargedSmoothly) {
    WindowBoard w;
    w.board->SetSquareLight(QImage(QStringLiteral(":/textures/square-light.bmp")));
    const QRect e4 = Dense(QRect(161, 161, 34, 34));
    const QImage shown = w.board->grab().toImage();
    EXPECT_GT(denseedges::InBlockEdgeShare(shown, e4), 0.3);
    const QImage blocky = w.board->Canvas()
                              .Image()
                              .scaled(w.board->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .scaled(2 * w.board->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_LT(denseedges::InBlockEdgeShare(blocky, e4), 0.01);
    // Its double returns with it.
    w.board->SetSquareLight(QImage(QStringLiteral(":/textures/square-light.bmp")),
                            QImage(QStringLiteral(":/textures/square-light@2x.png")));
    EXPECT_EQ(
        PixelsOffTheTexture(
            w.board->grab().toImage().convertToFormat(QImage::Format_RGB32), e4,
            QImage(QStringLiteral(":/textures/square-light@2x.png")).convertToFormat(QImage::Format_RGB32)),
        0);
}

// The dots that show where a held piece may go are drawn at the screen's density: their
// round edge changes colour inside 2×2 blocks too.
TEST(HiDpiBoard, TargetDotsAreDrawnAtTheScreensDensity) {
    PlainBoard b(Size40);
    b.board->SetShowTargets(true);
    // Default board: border 24, squares of 40; the pawn on e2 held over e3.
    const QPoint e2(24 + 4 * 40 + 20, 24 + 6 * 40 + 20), e3 = e2 - QPoint(0, 40);
    QTest::mousePress(b.board, Qt::LeftButton, {}, e2);
    QTest::mouseMove(b.board, e2 - QPoint(0, 10));
    QTest::mouseMove(b.board, e3);
    ASSERT_TRUE(b.board->PieceDragged());
    ASSERT_TRUE(b.board->MarksOf(E4) & TChessBrd::TargetMark);
    const QImage shown = b.board->grab().toImage();
    const QRect e4 = Dense(QRect(24 + 4 * 40 + 1, 24 + 4 * 40 + 1, 38, 38));
    EXPECT_GT(denseedges::EdgeCount(shown, e4), 20);
    EXPECT_GT(denseedges::InBlockEdgeShare(shown, e4), 0.2);
    QTest::mouseRelease(b.board, Qt::LeftButton, {}, e2);
}
