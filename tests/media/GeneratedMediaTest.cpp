// The committed clips, sounds and pictures: what the program relies on them to be, and
// that the generator still makes exactly these bytes.

#include "AviReader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

const QDir Resources(QStringLiteral(BRETTWERK_RESOURCES_DIR));

const char* const GeneratedFiles[] = {
    "clips/weiss.avi",      "clips/schwarz.avi",    "sounds/Fertig.wav",       "sounds/Invalid.wav",
    "pictures/logo.png",    "pictures/monitor.png", "pictures/aboutboard.png", "clips/weiss@2x.avi",
    "clips/schwarz@2x.avi", "pictures/logo@2x.png", "pictures/monitor@2x.png", "pictures/aboutboard@2x.png",
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Luminance(QRgb c) {
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

double MeanLuminance(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += Luminance(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

TEST(GeneratedMedia, TurnClipsLoopSmoothlyOnTheBlackWindow) {
    double brightness[2] = {0, 0};
    int side = 0;
    for (const char* name : {"clips/weiss.avi", "clips/schwarz.avi"}) {
        QString error;
        const auto clip = ReadAviClip(ReadAll(Resources.filePath(QLatin1String(name))), &error);
        ASSERT_TRUE(clip) << name << ": " << error.toStdString();
        EXPECT_EQ(QSize(clip->Width, clip->Height), QSize(45, 45)) << name;
        EXPECT_GE(clip->Frames.size(), 24u) << name;
        EXPECT_LE(clip->Frames.size(), 60u) << name;
        EXPECT_GE(clip->FrameIntervalMs(), 40) << name;
        EXPECT_LE(clip->FrameIntervalMs(), 125) << name;
        for (std::size_t i = 0; i < clip->Frames.size(); ++i) {
            const QImage& frame = clip->Frames[i];
            // Something moves from each frame to the next, also from the last to the first.
            EXPECT_FALSE(frame == clip->Frames[(i + 1) % clip->Frames.size()]) << name << " frame " << i;
            // The corners melt into the window's black.
            for (QPoint corner : {QPoint(0, 0), QPoint(44, 0), QPoint(0, 44), QPoint(44, 44)})
                EXPECT_LT(Luminance(frame.pixel(corner)), 24) << name << " frame " << i;
        }
        // The first frame, where a clip rests while its side is not to move, is dim:
        // far darker than the frame half a turn on, where the king faces the viewer
        // again in full light, so a still window tells whose turn it is.
        const double rest = MeanLuminance(clip->Frames[0]);
        const double awake = MeanLuminance(clip->Frames[clip->Frames.size() / 2]);
        EXPECT_LT(rest, awake * 0.6) << name << ": resting frame " << rest << ", awake " << awake;
        brightness[side++] = awake;
    }
    // White's king is light, Black's dark, and both stand out from the black.
    EXPECT_GT(brightness[0], brightness[1] + 15);
    EXPECT_GT(brightness[1], 12);
}

struct Wav {
    int Format = 0, Channels = 0, Rate = 0, Bits = 0;
    std::vector<double> Samples;
};

Wav ReadWav(const QByteArray& b) {
    Wav wav;
    auto u16 = [&](qsizetype at) { return int(uchar(b[at]) | uchar(b[at + 1]) << 8); };
    auto u32 = [&](qsizetype at) { return qint64(u16(at)) | qint64(u16(at + 2)) << 16; };
    if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 8) != "WAVEfmt " || b.mid(36, 4) != "data")
        return wav;
    wav.Format = u16(20);
    wav.Channels = u16(22);
    wav.Rate = int(u32(24));
    wav.Bits = u16(34);
    const qint64 size = std::min<qint64>(u32(40), b.size() - 44);
    for (qint64 i = 0; i + 1 < size; i += 2) wav.Samples.push_back(qint16(u16(44 + i)) / 32768.0);
    return wav;
}

// Zero crossings per second: twice the pitch for a clean tone.
double Crossings(const Wav& wav) {
    int n = 0;
    for (std::size_t i = 1; i < wav.Samples.size(); ++i)
        n += (wav.Samples[i - 1] < 0) != (wav.Samples[i] < 0);
    return n * double(wav.Rate) / double(wav.Samples.size());
}

TEST(GeneratedMedia, SoundsAreShortPcmAChimeAndALowBuzz) {
    const Wav chime = ReadWav(ReadAll(Resources.filePath(QStringLiteral("sounds/Fertig.wav"))));
    const Wav buzz = ReadWav(ReadAll(Resources.filePath(QStringLiteral("sounds/Invalid.wav"))));
    for (const Wav* wav : {&chime, &buzz}) {
        EXPECT_EQ(wav->Format, 1); // PCM
        EXPECT_EQ(wav->Bits, 16);
        EXPECT_EQ(wav->Channels, 1);
        EXPECT_EQ(wav->Rate, 44100);
        ASSERT_FALSE(wav->Samples.empty());
        double peak = 0;
        for (double s : wav->Samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3); // audible
        EXPECT_LT(peak, 0.9); // with headroom, no clipping
        // Silence at both ends: no click when the sound starts or is cut off at its end.
        EXPECT_LT(std::abs(wav->Samples.front()), 0.01);
        EXPECT_LT(std::abs(wav->Samples.back()), 0.01);
    }
    const double chimeSeconds = double(chime.Samples.size()) / chime.Rate;
    const double buzzSeconds = double(buzz.Samples.size()) / buzz.Rate;
    EXPECT_GT(chimeSeconds, 0.3);
    EXPECT_LT(chimeSeconds, 1.5);
    EXPECT_GT(buzzSeconds, 0.1);
    EXPECT_LT(buzzSeconds, 0.5);
    EXPECT_GT(Crossings(chime), 1200); // bright: a tone of several hundred hertz
    EXPECT_LT(Crossings(buzz), 600);   // low
}

TEST(GeneratedMedia, PicturesHaveTheirSizesAndLeaveRoomForTheWindowsTexts) {
    const QImage logo(QStringLiteral(":/pictures/logo.png"));
    const QImage monitor(QStringLiteral(":/pictures/monitor.png"));
    const QImage board(QStringLiteral(":/pictures/aboutboard.png"));
    ASSERT_EQ(logo.size(), QSize(246, 64));
    ASSERT_EQ(monitor.size(), QSize(284, 313));
    ASSERT_EQ(board.size(), QSize(250, 250));

    // The logo is the name on a transparent ground; its bottom rows stay nearly clear
    // for the version line the window writes over them.
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 246; ++x) {
            opaque += qAlpha(logo.pixel(x, y)) == 255;
            if (y >= 58) {
                EXPECT_LT(qAlpha(logo.pixel(x, y)), 40) << x << "," << y;
            }
        }
    EXPECT_GT(opaque, 246 * 64 / 6);
    EXPECT_EQ(qAlpha(logo.pixel(0, 0)), 0);

    // The monitor's screen is exactly the log's grey wherever the log sits, so the log's
    // edges do not show; the title's place is light plastic, for black letters.
    for (int y = 48; y < 48 + 169; ++y)
        for (int x = 32; x < 32 + 225; ++x)
            ASSERT_EQ(monitor.pixel(x, y), qRgba(39, 39, 39, 255)) << x << "," << y;
    for (int y = 20; y < 33; ++y)
        for (int x = 112; x < 172; ++x) {
            EXPECT_GT(Luminance(monitor.pixel(x, y)), 170) << x << "," << y;
        }
    EXPECT_EQ(qAlpha(monitor.pixel(0, 312)), 0);
    EXPECT_EQ(qAlpha(monitor.pixel(283, 312)), 0);

    // The board picture is opaque, light and dark squares alternating on it.
    for (int y = 0; y < 250; y += 7)
        for (int x = 0; x < 250; x += 7) {
            EXPECT_EQ(qAlpha(board.pixel(x, y)), 255);
        }
    // Drawn at its own size, not reduced: the frame around the squares is a
    // line of pure black, one pixel wide, along the whole board.
    int frameRows = 0;
    for (int y = 0; y < 40; ++y) {
        int run = 0, longest = 0;
        for (int x = 0; x < 250; ++x) {
            run = (board.pixel(x, y) & 0xffffff) == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        frameRows += longest >= 200;
    }
    EXPECT_GE(frameRows, 1) << "no crisp frame line near the board's top";
    EXPECT_LE(frameRows, 2) << "the frame line is smeared over several rows";
}

TEST(GeneratedMedia, GeneratorReproducesTheCommittedFilesByteForByte) {
    for (const char* font : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/freefont/FreeSerifBold.ttf"})
        if (!QFile::exists(QLatin1String(font))) GTEST_SKIP() << "font not installed: " << font;
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess generator;
    generator.start(QStringLiteral(BRETTWERK_GEN_MEDIA), {out.path()});
    ASSERT_TRUE(generator.waitForFinished(300000));
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    for (const char* file : GeneratedFiles) {
        const QByteArray expected = ReadAll(Resources.filePath(QLatin1String(file)));
        ASSERT_FALSE(expected.isEmpty()) << file << " is not committed";
        EXPECT_TRUE(ReadAll(QDir(out.path()).filePath(QLatin1String(file))) == expected)
            << file << " differs; after a deliberate change run brettwerk-gen-media resources/";
    }
}

} // namespace
