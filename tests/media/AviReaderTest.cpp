// The clip reader: clips our writer makes come back pixel for pixel, and every kind of
// damage gives an error rather than a crash, a wild read or a huge allocation.

#include "Animate.h"
#include "AviReader.h"
#include "AviWriter.h"
#include "../FileFaults.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Frames whose every pixel differs from its neighbours and from the other frames.
std::vector<QImage> PatternFrames(int width, int height, int count) {
    std::vector<QImage> frames;
    for (int f = 0; f < count; ++f) {
        QImage image(width, height, QImage::Format_RGB32);
        // Channels are masked to 8 bits, so the values wrap past 255: pixel (1, 2) of frame 1 gets
        // red 37 + 11 = 48, green 106 + 1 = 107 and blue (1 ^ 2) * 19 + 7 = 64.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, qRgb(x * 37 + f * 11, y * 53 + f, (x ^ y) * 19 + 7 * f));
        frames.push_back(image);
    }
    return frames;
}

// Indexed frames with runs, lone pixels and short literal stretches, so every RLE8
// code the writer has gets used.
std::vector<QImage> IndexedFrames(int width, int height, int count) {
    QList<QRgb> palette;
    // Every one of the 256 indices has its own colour, e.g. index 10 is (10, 245, 70), so a wrong
    // index shows up as a wrong RGB value after decoding.
    for (int i = 0; i < 256; ++i) palette.append(qRgb(i, 255 - i, (i * 7) & 0xff));
    std::vector<QImage> frames;
    for (int f = 0; f < count; ++f) {
        QImage image(width, height, QImage::Format_Indexed8);
        image.setColorTable(palette);
        for (int y = 0; y < height; ++y) {
            uchar* line = image.scanLine(y);
            // The left third of each row holds one value (f + y), which gives runs: at width 45
            // that is x 0 to 14. The rest changes from pixel to pixel and gives literals and lone
            // pixels.
            for (int x = 0; x < width; ++x)
                line[x] = uchar(x < width / 3 ? f + y : (x * x + y * 3 + f) % 251);
        }
        frames.push_back(image);
    }
    return frames;
}

void ExpectSameFrames(const AviClip& clip, const std::vector<QImage>& frames) {
    // The size check comes first, so the loop never indexes past the decoded frames; indexed
    // frames are converted to RGB32 pixels before the comparison.
    ASSERT_EQ(clip.Frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_TRUE(clip.Frames[i] == frames[i].convertToFormat(QImage::Format_RGB32)) << "frame " << i;
}

qsizetype Find(const QByteArray& bytes, const char* fourCc) {
    // Only the first occurrence of the four-character code is found; a missing code fails the test
    // and yields -1.
    const qsizetype at = bytes.indexOf(QByteArray(fourCc, 4));
    EXPECT_GE(at, 0) << fourCc;
    return at;
}

void Put32(QByteArray& bytes, qsizetype at, quint32 value) {
    // Little-endian, as RIFF stores its numbers: 0x12345678 becomes the bytes 78 56 34 12.
    for (int i = 0; i < 4; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

TEST(AviReader, UncompressedClipReadsBackExactly) {
    const auto frames = PatternFrames(7, 5, 3); // odd width: rows are padded
    QString error;
    // Three bytes a pixel make 21 bytes a row at width 7, padded to 24, so the reader must skip
    // three bytes after each row; 66667 µs rounds to 67 ms.
    const auto clip = ReadAviClip(WriteAviRgb24(frames, 66667), &error);
    ASSERT_TRUE(clip) << error.toStdString();
    EXPECT_EQ(clip->Width, 7);
    EXPECT_EQ(clip->Height, 5);
    EXPECT_EQ(clip->FrameIntervalMs(), 67);
    ExpectSameFrames(*clip, frames);
}

TEST(AviReader, Rle8ClipReadsBackExactly) {
    const auto frames = IndexedFrames(45, 9, 4);
    QString error;
    const auto clip = ReadAviClip(WriteAviRle8(frames, 100000), &error);
    ASSERT_TRUE(clip) << error.toStdString();
    EXPECT_EQ(clip->FrameIntervalMs(), 100);
    ExpectSameFrames(*clip, frames);
}

TEST(AviReader, PaletteClipReadsBackExactly) {
    const auto frames = IndexedFrames(6, 3, 2);
    // Compression 0 with 8 bits a pixel: plain palette indices, no RLE.
    AviStreamFormat format{6, 3, 8, 0, frames[0].colorTable()};
    std::vector<QByteArray> data;
    for (const QImage& f : frames) {
        QByteArray bytes;
        // Rows are written bottom row first, each of 6 index bytes plus 2 zero bytes to reach a
        // multiple of four.
        for (int row = 2; row >= 0; --row)
            bytes += QByteArray(reinterpret_cast<const char*>(f.constScanLine(row)), 6) + QByteArray(2, '\0');
        data.push_back(bytes);
    }
    QString error;
    const auto clip = ReadAviClip(WriteAvi(format, data, 50000), &error);
    ASSERT_TRUE(clip) << error.toStdString();
    ExpectSameFrames(*clip, frames);
}

// A delta frame paints only what it names; an empty chunk repeats the previous frame.
TEST(AviReader, Rle8DeltaFramesPaintOverThePreviousFrame) {
    AviStreamFormat format{4, 2, 8, 1, {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)}};
    const QByteArray key("\x04\x01\x00\x00\x04\x01\x00\x01", 8);   // both rows red
    const QByteArray delta("\x00\x02\x01\x01\x02\x02\x00\x01", 8); // skip to x 1 of the top row, two blue
    QString error;
    // The third chunk is empty, so frame 2 must equal frame 1; the count of 3 shows that an empty
    // chunk still counts as a frame.
    const auto clip = ReadAviClip(WriteAvi(format, {key, delta, QByteArray()}, 100000), &error);
    ASSERT_TRUE(clip) << error.toStdString();
    ASSERT_EQ(clip->Frames.size(), 3u);
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);
    const QRgb expected[2][4] = {{red, blue, blue, red}, {red, red, red, red}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(clip->Frames[1].pixel(x, y), expected[y][x]) << x << "," << y;
            EXPECT_EQ(clip->Frames[2].pixel(x, y), expected[y][x]) << x << "," << y;
        }
}

TEST(AviReader, TopDownFramesAreTurnedRightWayUp) {
    const auto frames = PatternFrames(3, 4, 1);
    QByteArray bytes = WriteAviRgb24(frames, 100000);
    // The strf chunk's 8-byte header plus 8 bytes into the bitmap header reaches the height field.
    // A negative height marks a top-down picture, so the decoded frame is the original flipped
    // vertically.
    Put32(bytes, Find(bytes, "strf") + 16, quint32(-4)); // height -4: top row first
    const auto clip = ReadAviClip(bytes, nullptr);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->Frames[0] == frames[0].mirrored(false, true));
}

struct DamageCase {
    const char* Name;
    // Built lazily, so each case starts from fresh bytes.
    std::function<QByteArray()> Make;
};

QByteArray Small() {
    return WriteAviRgb24(PatternFrames(4, 4, 3), 100000);
}

QByteArray PatchStrf(int offset, quint32 value) {
    QByteArray bytes = Small();
    // The offset counts from the start of the bitmap header, after the chunk's 8-byte header: 0 is
    // the header size, 4 the width, 8 the height, 12 planes and bit count, 16 the compression, 32
    // the colours used.
    Put32(bytes, Find(bytes, "strf") + 8 + offset, value);
    return bytes;
}

QByteArray Rle8With(const QByteArray& frame, int width = 4, int height = 2) {
    // A single-frame RLE8 clip (compression 1) with a two-colour palette, 4 × 2 unless told
    // otherwise.
    return WriteAvi({width, height, 8, 1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}}, {frame}, 100000);
}

TEST(AviReader, DamagedClipsAreRefusedWithAReason) {
    const DamageCase cases[] = {
        {"empty", [] { return QByteArray(); }},
        {"not a RIFF file", [] { return QByteArray("RIFX\x04\0\0\0AVI ", 12); }},
        {"a sound, not a clip", [] { return QByteArray("RIFF\x04\0\0\0WAVE", 12); }},
        {"RIFF size beyond the file",
         [] {
             QByteArray b = Small();
             // The RIFF size counts only the bytes after its own 8-byte header, so the whole
             // file's size claims 8 bytes more than there are.
             Put32(b, 4, quint32(b.size()));
             return b;
         }},
        {"frame chunk claims 4 GB",
         [] {
             QByteArray b = Small();
             // The size field follows the fourcc of the first frame chunk.
             Put32(b, Find(b, "00db") + 4, 0xfffffff0u);
             return b;
         }},
        {"list shorter than its type",
         [] {
             QByteArray b = Small();
             // The LIST size precedes its type; 2 cannot even hold the 4-byte "hdrl".
             Put32(b, Find(b, "hdrl") - 4, 2);
             return b;
         }},
        {"no main header",
         [] {
             QByteArray b = Small();
             b.replace(Find(b, "avih"), 4, "junk");
             return b;
         }},
        {"no video stream",
         [] {
             QByteArray b = Small();
             b.replace(Find(b, "vids"), 4, "auds");
             return b;
         }},
        {"no frames at all",
         [] {
             // The headers are whole, but there is no frame chunk.
             return WriteAvi({4, 4, 24, 0, {}}, {}, 100000);
         }},
        {"frames of another stream only",
         [] {
             QByteArray b = Small();
             // Each frame chunk is renamed to stream 1, so stream 0, the video stream, has none
             // left.
             for (qsizetype at; (at = b.indexOf("00db")) >= 0;) b.replace(at, 4, "01db");
             return b;
         }},
        {"16-bit pixels", [] { return PatchStrf(12, 16u << 16 | 1); }},
        {"RLE4", [] { return PatchStrf(16, 2); }},
        {"width 0", [] { return PatchStrf(4, 0); }},
        {"width 100000", [] { return PatchStrf(4, 100000); }},
        {"height -2000000000", [] { return PatchStrf(8, quint32(-2000000000)); }},
        {"header size beyond its chunk", [] { return PatchStrf(0, 4000); }},
        {"palette of 300 colours",
         [] {
             QByteArray b = Rle8With(QByteArray("\0\1", 2));
             // Offset 32 is the count of colours used; an 8-bit picture can index at most 256.
             Put32(b, Find(b, "strf") + 8 + 32, 300);
             return b;
         }},
        {"frame shorter than its picture",
         [] {
             AviStreamFormat f{4, 4, 24, 0, {}};
             // A 4 × 4 picture at 24 bits needs 12 bytes a row, 48 in all; the chunk has 47.
             return WriteAvi(f, {QByteArray(47, '\0')}, 100000);
         }},
        {"1024 × 1024, 1 MB short",
         [] {
             // The picture needs 1024 × 1024 × 3 bytes, and the chunk has one.
             return WriteAvi({1024, 1024, 24, 0, {}}, {QByteArray(1, '\0')}, 1);
         }},
        {"more pixels than allowed (empty chunks repeating a 1024 × 1024 frame)",
         [] {
             // Each empty chunk repeats a frame of 1,048,576 pixels, so five chunks make 5,242,880
             // pixels; the case rests on the reader's limit lying below that.
             return WriteAvi({1024, 1024, 8, 1, {qRgb(0, 0, 0)}}, std::vector<QByteArray>(5), 1);
         }},
        {"RLE8 run past the row's end", [] { return Rle8With(QByteArray("\x05\x01", 2)); }},
        {"RLE8 literal past the row's end", [] { return Rle8With(QByteArray("\x00\x05\1\1\1\1\1\0", 8)); }},
        {"RLE8 literal past the data", [] { return Rle8With(QByteArray("\x00\x04\1\1", 4)); }},
        {"RLE8 skip below the picture", [] { return Rle8With(QByteArray("\x00\x02\x00\x03\x01\x01", 6)); }},
        {"RLE8 rows past the picture's top", [] { return Rle8With(QByteArray("\0\0\0\0\x01\x01", 6)); }},
        {"RLE8 stored top-down",
         [] {
             QByteArray b = Rle8With(QByteArray("\0\1", 2));
             Put32(b, Find(b, "strf") + 8 + 8, quint32(-2));
             return b;
         }},
    };
    for (const DamageCase& c : cases) {
        QString error;
        // Each case must both fail and say why.
        EXPECT_FALSE(ReadAviClip(c.Make(), &error)) << c.Name;
        EXPECT_FALSE(error.isEmpty()) << c.Name;
    }
}

// Every cut-off prefix of a clip is refused (the RIFF size no longer fits), and random
// byte damage never crashes the reader; with the sanitizers it never reads outside.
TEST(AviReader, TruncatedAndScrambledClipsNeverCrash) {
    const QByteArray whole = WriteAviRle8(IndexedFrames(9, 5, 3), 100000);
    // Prefixes run from 0 bytes to one byte short of the whole clip.
    for (qsizetype n = 0; n < whole.size(); ++n) EXPECT_FALSE(ReadAviClip(whole.left(n), nullptr)) << n;

    // A fixed seed makes every run damage the same bytes, so a failure can be repeated.
    QRandomGenerator random(20261215);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = whole;
        // bounded(8) yields 0 to 7, so 1 to 8 bytes change each round.
        const int flips = 1 + int(random.bounded(8));
        for (int i = 0; i < flips; ++i) bytes[random.bounded(bytes.size())] = char(random.bounded(256));
        QString error;
        const auto clip = ReadAviClip(bytes, &error);
        if (clip) {
            // Damage can leave a readable clip; then its frames must still have the size its
            // header gives.
            EXPECT_EQ(clip->Frames.front().size(), QSize(clip->Width, clip->Height));
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(AviReader, FrameIntervalStaysWithinSaneBounds) {
    const struct {
        int MicroSec, Ms;
    } cases[] = {{0, 10}, {1, 10}, {75000, 75}, {66667, 67}, {100000000, 10000}};
    for (const auto& c : cases) {
        AviClip clip;
        clip.MicroSecPerFrame = c.MicroSec;
        EXPECT_EQ(clip.FrameIntervalMs(), c.Ms) << c.MicroSec;
    }
}

// A named pipe or a device in a clip's place (weiss.avi linked to /dev/zero) is refused at
// once and leaves the clip's place empty; run in a child with a deadline, so that a block
// or an endless read fails the test instead of hanging it.
TEST(AviReader, ClipThatIsAPipeOrADeviceIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("weiss.avi"));
    const QString device = dir.filePath(QStringLiteral("schwarz.avi"));
    ASSERT_TRUE(MakeFifo(fifo));
    ASSERT_TRUE(MakeZeroDevice(device));
    // The child reports whether the widget opened the file, its frame count and its error text as
    // one line, which the parent compares with the expected German message.
    for (const QString& path : {fifo, device}) {
        const TChildOutcome child = RunInChild(
            [&] {
                TAnimate clip;
                const bool opened = clip.SetFileName(path);
                return QByteArray(opened ? "opened " : "refused ") + QByteArray::number(clip.FrameCount()) + ' ' +
                       clip.ErrorText().toUtf8();
            },
            5000);
        // A child that did not finish in time, or did not end normally, fails here before its
        // report is read.
        ASSERT_TRUE(child.Ok()) << path.toStdString() << ": blocked or ran out of memory";
        EXPECT_EQ(QString::fromUtf8(child.Report),
                  QStringLiteral("refused 0 Die Animation \"%1\" kann nicht geöffnet werden: die Datei ist keine "
                                 "gewöhnliche Datei (sondern z. B. ein Ordner, eine benannte Pipe oder ein Gerät).")
                      .arg(path));
    }
}
} // namespace
