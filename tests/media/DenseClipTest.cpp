// The clip widget and a clip's double for dense screens ("name@2x.avi"). Built twice: at a
// device pixel ratio of 1 the double is never read and the clip shows as before; under
// QT_SCALE_FACTOR=2 a fitting double is shown pixel for pixel, and a missing, damaged or
// unfitting one leaves the clip itself, enlarged smoothly.

#include "Animate.h"
#include "AviWriter.h"
#include "DensePictures.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

// Frames of one colour each, with a diagonal edge whose steepness tells the sizes apart.
std::vector<QImage> Frames(int edge, int count) {
    std::vector<QImage> frames;
    for (int i = 0; i < count; ++i) {
        QImage frame(edge, edge, QImage::Format_RGB32);
        for (int y = 0; y < edge; ++y)
            for (int x = 0; x < edge; ++x)
                frame.setPixel(x, y, x > y ? qRgb(40 * i, 200, 90) : qRgb(230, 40 * i, 20));
        frames.push_back(frame);
    }
    return frames;
}

struct DoubleCase {
    const char* Name;
    std::optional<QByteArray> Bytes; // none: no double beside the clip
    bool Fits;
};

} // namespace

TEST(DenseClip, TheDoubleIsShownWhereItFitsOnADenseScreen) {
    const bool dense = BRETTWERK_CLIP_RATIO == 2;
    ASSERT_EQ(DenseScreenAttached(), dense);
    QByteArray damaged = WriteAviRgb24(Frames(90, 4), 50000);
    damaged.truncate(damaged.size() / 2);
    const DoubleCase cases[] = {
        {"fitting", WriteAviRgb24(Frames(90, 4), 50000), true},
        {"missing", std::nullopt, false},
        {"damaged", damaged, false},
        {"same size as the clip", WriteAviRgb24(Frames(45, 4), 50000), false},
        {"other frame count", WriteAviRgb24(Frames(90, 3), 50000), false},
    };
    const std::vector<QImage> single = Frames(45, 4);
    for (const DoubleCase& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("clip.avi"));
        QFile clip(path);
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        clip.write(WriteAviRgb24(single, 50000));
        clip.close();
        if (c.Bytes) {
            QFile twice(DoubleOf(path));
            ASSERT_TRUE(twice.open(QIODevice::WriteOnly));
            twice.write(*c.Bytes);
        }
        TAnimate animate;
        animate.resize(45, 45);
        ASSERT_TRUE(animate.SetFileName(path)) << c.Name;
        EXPECT_EQ(animate.HasDenseClip(), dense && c.Fits) << c.Name;
        const QImage shown = animate.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(45, 45) * (dense ? 2 : 1)) << c.Name;
        QImage expected = dense && c.Fits ? Frames(90, 1).front() : single.front();
        if (dense && !c.Fits) {
            // The clip itself, enlarged smoothly: colours between the two sides along the edge.
            int between = 0;
            for (int i = 1; i + 1 < 90; ++i) {
                const QRgb p = shown.pixel(i + 1, i);
                between += p != expected.pixel((i + 1) / 2, i / 2) && qRed(p) > 40 && qRed(p) < 220;
            }
            EXPECT_GT(between, 20) << c.Name;
        } else {
            EXPECT_EQ(shown, expected) << c.Name;
        }
    }
}
