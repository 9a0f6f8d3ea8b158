// The drawing surface: clip regions that nest and come back, lines without their last
// pixel, transparent text, copies from outside a source.

#include "Canvas.h"

#include "TestImages.h"

#include <gtest/gtest.h>

using testimages::CountWhere;

namespace {
constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, Black = 0xFF000000;

// Setting the alpha byte lets each comparison with the opaque constants above ignore whatever
// alpha the canvas stores.
QRgb At(const TCanvas& c, int x, int y) { return c.Pixel(x, y) | 0xFF000000; }
} // namespace

TEST(Canvas, ClipStatesNestAndRestoreInOrder) {
    TCanvas c(QSize(40, 40));
    // SaveDC returns a level; passing it to RestoreDC later unwinds every state saved since, here
    // both at once.
    const int outer = c.SaveDC();
    // The arguments are left, top, right and bottom, with right and bottom exclusive, so the
    // filled area runs from 10 to 29.
    c.IntersectClipRect(10, 10, 30, 30);
    c.SaveDC();
    c.ExcludeClipRect(15, 15, 20, 20);
    c.SetBrushColor(Red);
    // ClipRect gives the bounding rectangle of the clip, so the fill covers the hole too, and the
    // clip keeps the hole unpainted.
    c.FillRect(c.ClipRect());
    EXPECT_EQ(At(c, 10, 10), Red);
    EXPECT_EQ(At(c, 29, 29), Red);
    EXPECT_EQ(At(c, 30, 30), Black) << "right and bottom edges are excluded";
    EXPECT_EQ(At(c, 9, 12), Black);
    EXPECT_EQ(At(c, 17, 17), Black) << "excluded rectangle stays untouched";

    // Without an argument RestoreDC goes back one saved state, so only the exclusion is dropped.
    ASSERT_TRUE(c.RestoreDC());
    c.SetBrushColor(Blue);
    c.FillRect(c.ClipRect());
    EXPECT_EQ(At(c, 17, 17), Blue) << "the exclusion ended with its saved state";
    EXPECT_EQ(At(c, 5, 5), Black) << "the intersection still holds";

    ASSERT_TRUE(c.RestoreDC(outer));
    EXPECT_EQ(c.ClipRect(), QRect(0, 0, 40, 40));
    // After unwinding to the first level the stack is empty and a further restore reports failure.
    EXPECT_FALSE(c.RestoreDC()) << "nothing left to restore";
}

TEST(Canvas, BackgroundModeIsPartOfTheSavedState) {
    TCanvas c(QSize(4, 4));
    c.SaveDC();
    c.SetBkMode(TCanvas::BkMode::Transparent);
    c.RestoreDC();
    // A fresh canvas starts opaque, so the restore brings back that default.
    EXPECT_EQ(c.GetBkMode(), TCanvas::BkMode::Opaque);
}

// A closed polyline drawn with MoveTo/LineTo sets every pixel of the outline exactly once,
// because each segment leaves out its end point.
TEST(Canvas, LinesLeaveOutTheirEndPoint) {
    TCanvas c(QSize(20, 20));
    c.SetPen(QPen(QColor(Red), 1));
    c.MoveTo(2, 5);
    c.LineTo(12, 5);
    EXPECT_EQ(At(c, 2, 5), Red);
    EXPECT_EQ(At(c, 11, 5), Red);
    EXPECT_EQ(At(c, 12, 5), Black);
    // The pen ends on the undrawn end point, so a following LineTo starts exactly where the last
    // segment stopped.
    EXPECT_EQ(c.PenPos(), QPoint(12, 5));

    TCanvas frame(QSize(10, 10));
    frame.SetPen(QPen(QColor(Blue), 1));
    frame.MoveTo(0, 0);
    frame.LineTo(9, 0);
    frame.LineTo(9, 9);
    frame.LineTo(0, 9);
    frame.LineTo(0, 0);
    const int outline = CountWhere(frame.Image(), frame.Image().rect(), [](int x, int y, QRgb p) {
        const bool edge = x == 0 || y == 0 || x == 9 || y == 9;
        return edge == ((p | 0xFF000000) == Blue);
    });
    // The lambda counts pixels where being on the edge agrees with being blue, so all 100 of the
    // 10 by 10 pixels must agree.
    EXPECT_EQ(outline, 100) << "the outline and nothing else";
}

TEST(Canvas, DrawingObeysTheClipRegion) {
    TCanvas c(QSize(20, 20));
    // Rows 0 to 9 are taken out of the clip for both the line and the image.
    c.ExcludeClipRect(0, 0, 20, 10);
    c.SetPen(QPen(QColor(Red), 1));
    c.MoveTo(5, 0);
    c.LineTo(5, 20);
    QImage tile(20, 20, QImage::Format_RGB32);
    tile.fill(Blue);
    c.Draw(10, 0, tile);
    EXPECT_EQ(At(c, 5, 9), Black);
    EXPECT_EQ(At(c, 5, 10), Red);
    EXPECT_EQ(At(c, 15, 9), Black);
    EXPECT_EQ(At(c, 15, 10), Blue);
}

TEST(Canvas, TransparentTextChangesOnlyGlyphPixels) {
    for (auto mode : {TCanvas::BkMode::Transparent, TCanvas::BkMode::Opaque}) {
        TCanvas c(QSize(40, 40), QColor(Blue));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(20);
        c.SetFont(f, Qt::white);
        c.SetBrushColor(Red);
        c.SetBkMode(mode);
        c.TextOut(5, 5, QStringLiteral("8"));
        const QRect cell(5, 5, c.TextWidth(QStringLiteral("8")), c.TextHeight(QStringLiteral("8")));
        const int blue = CountWhere(c.Image(), cell, [](int, int, QRgb p) { return (p | 0xFF000000) == Blue; });
        const int red = CountWhere(c.Image(), cell, [](int, int, QRgb p) { return (p | 0xFF000000) == Red; });
        // White ink has green 255 while the blue and red backgrounds have green 0, so the same
        // test finds glyph pixels in both modes, antialiased ones included.
        const int glyph = CountWhere(c.Image(), cell, [](int, int, QRgb p) { return qGreen(p) > 128; });
        EXPECT_GT(glyph, 10);
        if (mode == TCanvas::BkMode::Transparent) {
            EXPECT_EQ(red, 0);
            EXPECT_GT(blue, cell.width() * cell.height() / 2);
        } else {
            EXPECT_EQ(blue, 0) << "an opaque background fills the whole character cell";
        }
        EXPECT_EQ(At(c, 2, 2), Blue) << "nothing outside the cell";
    }
}

TEST(Canvas, TextFarOffTheSurfaceIsSkipped) {
    TCanvas c(QSize(10, 10), QColor(Blue));
    c.SetFont(QFont(QStringLiteral("Arial"), 7), Qt::white);
    // The x values lie near the limits of int, so any offset added to them would overflow; the
    // text must be dropped rather than wrap onto the surface.
    c.TextOut(2147483600, 3, QStringLiteral("8"));
    c.TextOut(-2147483600, 3, QStringLiteral("8"));
    EXPECT_EQ(CountWhere(c.Image(), c.Image().rect(), [](int, int, QRgb p) { return (p | 0xFF000000) != Blue; }), 0);
}

// A source rectangle reaching past the image copies only what exists; the rest of the
// destination keeps its pixels.
TEST(Canvas, CopyRectFromPartlyOutsideTheSource) {
    QImage source(10, 4, QImage::Format_RGB32);
    source.fill(Red);
    TCanvas c(QSize(4, 4), Qt::white);
    // The source is 10 wide, so only its columns 8 and 9 exist; they land in destination columns 0
    // and 1, and columns 2 and 3 stay white.
    c.CopyRect(QRect(0, 0, 4, 4), source, QRect(8, 0, 4, 4));
    EXPECT_EQ(At(c, 0, 0), Red);
    EXPECT_EQ(At(c, 1, 3), Red);
    EXPECT_EQ(At(c, 2, 0), 0xFFFFFFFF);
    EXPECT_EQ(At(c, 3, 3), 0xFFFFFFFF);
}

TEST(Canvas, ChangedAreaCoversWhatWasDrawn) {
    TCanvas c(QSize(50, 50));
    // The first take clears whatever construction marked as changed, so only the drawing below is
    // measured.
    c.TakeChanged();
    c.SetBrushColor(Red);
    c.FillRect(QRect(10, 10, 5, 5));
    c.SetPen(QPen(Qt::white, 1));
    c.MoveTo(30, 40);
    c.LineTo(40, 40);
    // The rectangle spans from the fill's corner at 10, 10 to the line's first pixel at 30, 40.
    EXPECT_TRUE(c.TakeChanged().contains(QRect(10, 10, 21, 31)));
    // Taking the area also resets it, so a second take with no drawing in between is empty.
    EXPECT_TRUE(c.TakeChanged().isEmpty());
}
