// The window's pictures and turn clips made twice as large for screens of twice the
// density: the same pictures, each 2×2 block of the double close to the pixel it stands
// for, and with detail of their own inside the blocks, not enlargements.

#include "AviReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

const QDir Resources(QStringLiteral(BRETTWERK_RESOURCES_DIR));

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Likeness {
    double Off = 0;    // mean difference of a block's average from its pixel, per channel
    double Inside = 0; // mean difference within a block from its average, per channel
};

// Compared in premultiplied colour, so the invisible colour of clear pixels does not count.
Likeness Compare(const QImage& singleImage, const QImage& denseImage) {
    const QImage single = singleImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage dense = denseImage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Likeness l;
    for (int y = 0; y < single.height(); ++y)
        for (int x = 0; x < single.width(); ++x) {
            const QRgb p = single.pixel(x, y);
            QRgb block[4];
            for (int i = 0; i < 4; ++i) block[i] = dense.pixel(2 * x + (i & 1), 2 * y + (i >> 1));
            for (int shift : {0, 8, 16, 24}) {
                auto channel = [shift](QRgb c) { return double((c >> shift) & 0xff); };
                double mean = 0;
                for (QRgb b : block) mean += channel(b) / 4;
                l.Off += std::abs(mean - channel(p));
                for (QRgb b : block) l.Inside += std::abs(channel(b) - mean) / 4;
            }
        }
    const double n = 4.0 * single.width() * single.height();
    l.Off /= n;
    l.Inside /= n;
    return l;
}

TEST(DenseMedia, LogoMonitorAndAboutBoardHaveDoublesOfThemselves) {
    const struct {
        const char* Name;
        double MaxOff;
    } cases[] = {
        {"logo", 1.5},
        {"monitor", 1.5},
        // The board's pieces come from the set of twice the size, drawn for its own cell,
        // and its lines and letters are drawn anew: alike, not identical.
        {"aboutboard", 8.0},
    };
    for (const auto& c : cases) {
        const QImage single(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(c.Name)));
        const QImage dense(QStringLiteral(":/pictures/%1@2x.png").arg(QLatin1String(c.Name)));
        ASSERT_FALSE(dense.isNull()) << c.Name << " has no double";
        ASSERT_EQ(dense.size(), 2 * single.size()) << c.Name;
        const Likeness l = Compare(single, dense);
        EXPECT_LT(l.Off, c.MaxOff) << c.Name;
        EXPECT_GT(l.Inside, 0.3) << c.Name;
    }
}

TEST(DenseMedia, TurnClipsHaveDoublesOfThemselvesFrameForFrame) {
    for (const char* name : {"weiss", "schwarz"}) {
        QString error;
        const auto single =
            ReadAviClip(ReadAll(Resources.filePath(QStringLiteral("clips/%1.avi").arg(name))), &error);
        ASSERT_TRUE(single) << name << ": " << error.toStdString();
        const auto dense =
            ReadAviClip(ReadAll(Resources.filePath(QStringLiteral("clips/%1@2x.avi").arg(name))), &error);
        ASSERT_TRUE(dense) << name << "@2x: " << error.toStdString();
        ASSERT_EQ(QSize(dense->Width, dense->Height), 2 * QSize(single->Width, single->Height)) << name;
        ASSERT_EQ(dense->Frames.size(), single->Frames.size()) << name;
        EXPECT_EQ(dense->MicroSecPerFrame, single->MicroSecPerFrame) << name;
        for (std::size_t i = 0; i < single->Frames.size(); ++i) {
            const Likeness l = Compare(single->Frames[i], dense->Frames[i]);
            EXPECT_LT(l.Off, 1.5) << name << " frame " << i;
            EXPECT_GT(l.Inside, 0.1) << name << " frame " << i;
        }
        // A few hundred kilobytes at most per double: it lies beside the program.
        EXPECT_LT(QFileInfo(Resources.filePath(QStringLiteral("clips/%1@2x.avi").arg(name))).size(),
                  1024 * 1024);
    }
}

} // namespace
