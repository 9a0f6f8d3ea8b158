// Masked images and the drag image: only opaque mask pixels draw, and the floating image
// appears, moves and vanishes on screen at once, without an event loop, leaving no trace.

#include "Canvas.h"
#include "DragImage.h"
#include "ImageList.h"

#include "TestImages.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {
// Three distinct colours, so each pixel read back tells whether the window background, the piece
// or the canvas fill shows there.
constexpr QRgb Green = 0xFF00A000, Piece = 0xFFC02040, Blue = 0xFF0000FF;

// The window as the screen shows it now, from its backing store, without repainting.
QImage OnScreen(QWidget& window) {
    // The conversion to RGB32 lets pixels be compared with the colour constants and whole grabs be
    // compared with == against the earlier grab.
    return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QImage Solid(int w, int h, QRgb colour) {
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(colour);
    return i;
}

// A 10 × 10 image whose opaque part is its 6 × 6 centre.
QImage CentreSquare() {
    // A two-pixel transparent ring surrounds the opaque centre, so tests can check both that
    // opaque pixels draw and that transparent ones leave the window visible.
    QImage img(10, 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x) img.setPixel(x, y, Piece);
    return img;
}

struct ShownWindow {
    QWidget window;
    ShownWindow() {
        // Auto-fill with this palette gives every pixel not under the drag image a known colour.
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(Green));
        window.setPalette(pal);
        window.resize(200, 150);
        window.show();
        // Waiting for exposure and then processing events lets the first paint land before any
        // test takes its reference grab.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST(ImageList, OnlyPureWhiteMaskPixelsAreTransparent) {
    const QImage picture = Solid(4, 1, Piece);
    QImage mask(4, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, qRgb(255, 255, 255));
    mask.setPixel(1, 0, qRgb(0, 0, 0));
    mask.setPixel(2, 0, qRgb(128, 128, 128));  // an anti-aliased edge
    mask.setPixel(3, 0, qRgb(254, 255, 255));
    TImageList list(4, 1);
    // Drawn at (1,1), picture pixel k lands at canvas x = k + 1. The pure white mask pixel leaves
    // x=1 blue, black, grey and near-white all draw, and x=5 lies past the picture.
    ASSERT_EQ(list.Add(picture, mask), 0);
    TCanvas canvas(QSize(6, 3), QColor(Blue));
    list.Draw(canvas, 1, 1, 0);
    // Setting the alpha byte makes the check ignore whatever alpha the canvas stores.
    EXPECT_EQ(canvas.Pixel(1, 1) | 0xFF000000, Blue);
    EXPECT_EQ(canvas.Pixel(2, 1) | 0xFF000000, Piece);
    EXPECT_EQ(canvas.Pixel(3, 1) | 0xFF000000, Piece);
    EXPECT_EQ(canvas.Pixel(4, 1) | 0xFF000000, Piece);
    EXPECT_EQ(canvas.Pixel(5, 1) | 0xFF000000, Blue);

    // The list holds one image, so indices 1 and -1 are outside it.
    list.Draw(canvas, 0, 0, 1);
    list.Draw(canvas, 0, 0, -1);
    EXPECT_EQ(canvas.Pixel(0, 0) | 0xFF000000, Blue) << "an index not in the list draws nothing";
    EXPECT_TRUE(list.Masked(1).isNull());
}

TEST(DragImage, AppearsMovesAndLeavesWithoutTraces) {
    ShownWindow shown;
    QWidget& window = shown.window;
    // Unlock must restore exactly this picture and this count of children.
    const QImage before = OnScreen(window);
    const auto childrenBefore = window.findChildren<QWidget*>().size();

    TDragImage drag;
    std::vector<QPoint> moves;
    drag.OnMove = [&](QPoint p) { moves.push_back(p); };
    drag.SetImage(CentreSquare(), QPoint(0, 0));
    ASSERT_TRUE(drag.Lock(&window, 50, 60));
    // No event loop runs from here on: every change must already be on screen.
    QImage now = OnScreen(window);
    // With the hot spot at (0,0) placed at (50,60), image pixel (2,2) lands on (52,62), (7,7) on
    // (57,67), and the transparent (1,1) on (51,61).
    EXPECT_EQ(now.pixel(52, 62), Piece);
    EXPECT_EQ(now.pixel(57, 67), Piece);
    EXPECT_EQ(now.pixel(51, 61), Green) << "transparent pixels show the window";
    EXPECT_EQ(window.childAt(55, 65), nullptr) << "the image is blind to the mouse";

    EXPECT_FALSE(drag.Lock(&window, 0, 0)) << "a window already entered keeps the image where it is";
    EXPECT_TRUE(drag.Begin(&window, 0, 0));
    EXPECT_TRUE(drag.Dragging());
    // Neither the refused Lock nor Begin moved the image from where the first Lock put it.
    EXPECT_EQ(drag.Position(), QPoint(50, 60));

    ASSERT_TRUE(drag.Move(120, 20));
    now = OnScreen(window);
    EXPECT_EQ(now.pixel(55, 65), Green) << "the old place is clean again";
    // At (120,20) the opaque centre spans 122 to 127 across and 22 to 27 down.
    EXPECT_EQ(now.pixel(125, 25), Piece);

    drag.Hide();
    EXPECT_EQ(OnScreen(window).pixel(125, 25), Green);
    drag.Show();
    EXPECT_EQ(OnScreen(window).pixel(125, 25), Piece);

    drag.End();
    EXPECT_FALSE(drag.Dragging());
    drag.Unlock();
    EXPECT_EQ(OnScreen(window), before);
    EXPECT_EQ(window.findChildren<QWidget*>().size(), childrenBefore);
    // Only the explicit Move reaches OnMove; placing the image by Lock does not.
    EXPECT_EQ(moves, (std::vector<QPoint>{{120, 20}}));
    EXPECT_FALSE(drag.Move(1, 1)) << "no window, no move";
}

TEST(DragImage, HotSpotIsPlacedAtThePoint) {
    ShownWindow shown;
    TDragImage drag;
    drag.SetImage(CentreSquare(), QPoint(5, 5));
    drag.Lock(&shown.window, 100, 100);
    const QImage now = OnScreen(shown.window);
    // The hot spot (5,5) at (100,100) puts the image corner at (95,95), so the opaque part spans
    // 97 to 102. Covered includes the transparent ring.
    EXPECT_EQ(now.pixel(97, 97), Piece);
    EXPECT_EQ(now.pixel(102, 102), Piece);
    EXPECT_EQ(now.pixel(103, 103), Green);
    EXPECT_EQ(drag.Covered(), QRect(95, 95, 10, 10));
}
