// The window's pictures at the screen's density. Built twice: at a device pixel ratio of 1
// every picture shows the pixels of its file as before, and under QT_SCALE_FACTOR=2 the
// window's grab is twice the size and every picture shows its double pixel for pixel, none
// of them, nor the pieces on the board, an enlargement that doubles pixels.

#include "WindowFixture.h"

#include "AviReader.h"
#include "DenseEdges.h"
#include "DensePictures.h"
#include "Form2.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

// A picture on the window: where it lies (logical, in the client area), the image its
// place should show at the window's density, and the parts that other widgets cover.
struct Placed {
    const char* Name;
    QPoint At;
    QImage Expected; // device pixels, composed over the window's black
    QRegion Covered; // logical, in the client area
};

QImage OverBlack(const QImage& picture) {
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.drawImage(0, 0, picture);
    return out;
}

// A resource picture, or its double on a dense window, as plain pixels.
QImage Picture(const QString& path, int ratio) {
    QImage picture(ratio == 2 ? DoubleOf(path) : path);
    picture.setDevicePixelRatio(1.0);
    return picture;
}

// The first frame of a clip beside the program, or of its double.
QImage ClipFrame(const QString& name, int ratio, int frame) {
    QFile file(ProgramFolder() + (ratio == 2 ? DoubleOf(name) : name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString error;
    const auto clip = ReadAviClip(file.readAll(), &error);
    return clip ? clip->Frames[std::size_t(frame)] : QImage();
}

// A board texture (its double a PNG) tiled from the board's corner, cut to a rectangle of
// the board (logical).
QImage Tiled(const char* texture, int ratio, const QRect& area) {
    const QString name = QStringLiteral(":/textures/%1").arg(QLatin1String(texture));
    const QImage tile = QImage(ratio == 2 ? name + QStringLiteral("@2x.png") : name + QStringLiteral(".bmp"))
                            .convertToFormat(QImage::Format_RGB32);
    if (tile.isNull()) return {};
    QImage out(area.size() * ratio, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(
                x, y,
                tile.pixel((area.x() * ratio + x) % tile.width(), (area.y() * ratio + y) % tile.height()));
    return out;
}

// Pixels of the grab, at a logical point of the client area, that differ from the picture.
int Differing(const QImage& grab, QPoint origin, int ratio, const Placed& p) {
    int differing = 0;
    for (int y = 0; y < p.Expected.height(); ++y)
        for (int x = 0; x < p.Expected.width(); ++x) {
            const QPoint logical = p.At + QPoint(x / ratio, y / ratio);
            if (p.Covered.contains(logical)) continue;
            differing += grab.pixel(origin * ratio + p.At * ratio + QPoint(x, y)) != p.Expected.pixel(x, y);
        }
    return differing;
}

QRect DeviceRect(QPoint origin, int ratio, const QRect& logical) {
    return QRect((origin + logical.topLeft()) * ratio, logical.size() * ratio);
}

} // namespace

TEST_F(WindowTest, PicturesShowTheirFilesAtTheScreensDensity) {
    TForm1& form = Start();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const int ratio = qRound(form.devicePixelRatioF());
    ASSERT_EQ(ratio, BRETTWERK_WINDOW_RATIO);
    const QImage grab = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(grab.size(), form.size() * ratio);
    const QPoint client = form.centralWidget()->mapTo(&form, QPoint(0, 0));

    const QRegion onMonitor = QRegion(form.Label5->geometry()) + QRegion(form.memo1->geometry());
    // The board: squares of 35 in a border of 20; e4 light and d4 dark and empty, and the
    // bottom strip of the border between the frames, which carries no coordinates.
    const Placed pictures[] = {
        {"logo",
         {344, 8},
         OverBlack(Picture(QStringLiteral(":/pictures/logo.png"), ratio)),
         QRegion(form.Label1->geometry())},
        {"monitor",
         {328, 104},
         OverBlack(Picture(QStringLiteral(":/pictures/monitor.png"), ratio)),
         onMonitor},
        {"white's clip",
         {40, 320},
         ClipFrame(QStringLiteral("weiss.avi"), ratio, form.w->CurrentFrame()),
         {}},
        {"black's clip",
         {248, 320},
         ClipFrame(QStringLiteral("schwarz.avi"), ratio, form.s->CurrentFrame()),
         {}},
        {"light square", {161, 161}, Tiled("square-light", ratio, {161, 161, 34, 34}), {}},
        {"dark square", {126, 161}, Tiled("square-dark", ratio, {126, 161, 34, 34}), {}},
        {"border", {21, 301}, Tiled("border", ratio, {21, 301, 278, 18}), {}},
    };
    for (const Placed& p : pictures) {
        ASSERT_FALSE(p.Expected.isNull()) << p.Name;
        EXPECT_EQ(Differing(grab, client, ratio, p), 0) << p.Name;
        if (ratio == 2) {
            const QRect area = DeviceRect(client, ratio, QRect(p.At, p.Expected.size() / ratio));
            EXPECT_GT(denseedges::InBlockEdgeShare(grab, area), 0.2) << p.Name << " is blocky";
        }
    }
    if (ratio == 2) {
        // The pieces of both sides on their squares: their outlines are drawn at the
        // screen's density, not doubled.
        for (const QRect ranks : {QRect(20, 20, 280, 70), QRect(20, 230, 280, 70)}) {
            const QRect area = DeviceRect(client, ratio, ranks);
            EXPECT_GT(denseedges::EdgeCount(grab, area), 2000);
            EXPECT_GT(denseedges::InBlockEdgeShare(grab, area), 0.3);
        }
    }
    form.hide();
}

// The about box's board and its logo on the box's dark blue, likewise.
TEST_F(WindowTest, TheAboutBoxPicturesAtTheScreensDensity) {
    TForm2 box;
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const int ratio = qRound(box.devicePixelRatioF());
    const QImage grab = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected = Picture(QStringLiteral(":/pictures/logo.png"), ratio);
    QImage onBlue(expected.size(), QImage::Format_RGB32);
    onBlue.fill(QColor(0, 0, 64));
    QPainter(&onBlue).drawImage(0, 0, expected);
    const Placed logo{"logo", box.Image2->geometry().topLeft(), onBlue, {}};
    EXPECT_EQ(Differing(grab, QPoint(0, 0), ratio, logo), 0);
    const Placed board{
        "board",
        box.Image1->geometry().topLeft(),
        Picture(QStringLiteral(":/pictures/aboutboard.png"), ratio).convertToFormat(QImage::Format_RGB32),
        {}};
    EXPECT_EQ(Differing(grab, QPoint(0, 0), ratio, board), 0);
    if (ratio == 2) {
        const QRect area = DeviceRect(QPoint(0, 0), ratio, box.Image1->geometry());
        EXPECT_GT(denseedges::InBlockEdgeShare(grab, area), 0.3);
    }
    box.hide();
}
